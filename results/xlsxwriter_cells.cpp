#include "results/xlsxwriter_cells.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// The functions below stand in for libxlsxwriter 1.1.x's own (worksheet.c,
// utility.c, xmlwriter.c), and give the bytes those give; the structures
// they read are that version's. Check both again before allowing another version.
#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID < 110 || LXW_VERSION_ID >= 120
#error "results/xlsxwriter_cells.cpp was checked against libxlsxwriter 1.1.x only"
#endif

namespace {

// A sheet's file is written by one thread: the locked stdio calls only cost.
void Put(FILE* file, const char* bytes, std::size_t length) {
  fwrite_unlocked(bytes, 1, length, file);
}

template <std::size_t N>
void Put(FILE* file, const char (&literal)[N]) {
  Put(file, literal, N - 1);
}

// Writes `value` in decimal at `out`; returns the end.
char* PutDecimal(char* out, std::uint32_t value) {
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count != 0) *out++ = digits[--count];
  return out;
}

// " key=\"value\"" of an attribute, as the library writes one whose value
// needs no escaping.
void PutAttribute(FILE* file, const char* key, const char* value) {
  std::fprintf(file, " %s=\"%s\"", key, value);
}

// The library's row tag, attribute by attribute, for the rows that have more
// than a number.
void PutRowWithAttributes(lxw_worksheet* self, lxw_row* row, const char* spans, double height) {
  char value[LXW_ATTR_32];
  Put(self->file, "<row");
  std::snprintf(value, sizeof value, "%d", static_cast<int>(row->row_num + 1));
  PutAttribute(self->file, "r", value);
  if (spans != nullptr) PutAttribute(self->file, "spans", spans);
  const int32_t xf_index = row->format != nullptr ? lxw_format_get_xf_index(row->format) : 0;
  if (xf_index != 0) {
    std::snprintf(value, sizeof value, "%d", xf_index);
    PutAttribute(self->file, "s", value);
  }
  if (row->format != nullptr) PutAttribute(self->file, "customFormat", "1");
  if (height != LXW_DEF_ROW_HEIGHT) {
    std::snprintf(value, sizeof value, "%.16G", height);
    PutAttribute(self->file, "ht", value);
  }
  if (row->hidden) PutAttribute(self->file, "hidden", "1");
  if (height != LXW_DEF_ROW_HEIGHT) PutAttribute(self->file, "customHeight", "1");
  if (row->level) {
    std::snprintf(value, sizeof value, "%d", row->level);
    PutAttribute(self->file, "outlineLevel", value);
  }
  if (row->collapsed) PutAttribute(self->file, "collapsed", "1");
  if (self->excel_version == 2010) PutAttribute(self->file, "x14ac:dyDescent", "0.25");
  if (row->data_changed) {
    Put(self->file, ">");
  } else {
    Put(self->file, "/>");
  }
}

// Copies what is left of `from` to the end of `to`, in the kernel where it
// can, else through the C library. Errors are the C library's to keep, as
// the library's own copy leaves them.
void CopyRest(FILE* from, FILE* to) {
  bool in_kernel = std::fflush(to) == 0;
  while (in_kernel) {
    const ssize_t copied =
        copy_file_range(fileno(from), nullptr, fileno(to), nullptr, std::size_t{1} << 30, 0);
    if (copied == 0) return;
    // Not on this file system, not between these files, or a real error:
    // the C library's copy goes on from where this one stopped, and meets
    // the error itself.
    in_kernel = copied > 0;
  }
  char buffer[std::size_t{16} * 1024];
  for (std::size_t read = 1; read != 0;) {
    read = fread_unlocked(buffer, 1, sizeof buffer, from);
    Put(to, buffer, read);
  }
}

// A sheet's part read as one file, though its rows stay where the sheet
// wrote them: the part's file up to `<sheetData>`, the rows' file, then the
// rest of the part's file, to which what follows the rows is written. The
// library copied the rows into the part's file before the part was read and
// compressed: hundreds of megabytes for a million lines, written and read
// once more.
struct JoinedPart {
  FILE* part;
  FILE* rows;
  long rows_at;    // the offset in `part` where the rows go
  int reading;     // 0: the part before the rows, 1: the rows, 2: the part after them
  off64_t offset;  // in the whole, as read or written
};

ssize_t ReadJoined(void* cookie, char* buffer, std::size_t size) {
  auto& joined = *static_cast<JoinedPart*>(cookie);
  for (;;) {
    FILE* file = joined.reading == 1 ? joined.rows : joined.part;
    std::size_t want = size;
    if (joined.reading == 0) {
      const long at = std::ftell(joined.part);
      if (at < 0) return -1;
      want = std::min(size, static_cast<std::size_t>(joined.rows_at - at));
    }
    const std::size_t read = want == 0 ? 0 : fread_unlocked(buffer, 1, want, file);
    if (read != 0) {
      joined.offset += static_cast<off64_t>(read);
      return static_cast<ssize_t>(read);
    }
    if (ferror_unlocked(file) != 0) return -1;
    if (joined.reading == 2) return 0;
    if (++joined.reading == 2 && std::fseek(joined.part, joined.rows_at, SEEK_SET) != 0) return -1;
  }
}

ssize_t WriteJoined(void* cookie, const char* bytes, std::size_t size) {
  auto& joined = *static_cast<JoinedPart*>(cookie);
  const std::size_t written = fwrite_unlocked(bytes, 1, size, joined.part);
  joined.offset += static_cast<off64_t>(written);
  return static_cast<ssize_t>(written);
}

// The C library asks where it is (ftell), and goes back to the start
// (rewind) to read what it wrote; nothing else.
int SeekJoined(void* cookie, off64_t* offset, int whence) {
  auto& joined = *static_cast<JoinedPart*>(cookie);
  if (whence == SEEK_CUR && *offset == 0) {
    *offset = joined.offset;
    return 0;
  }
  if (whence != SEEK_SET || *offset != 0) {
    errno = EINVAL;
    return -1;
  }
  if (std::fseek(joined.part, 0, SEEK_SET) != 0 || std::fseek(joined.rows, 0, SEEK_SET) != 0) {
    return -1;
  }
  joined.reading = 0;
  joined.offset = 0;
  return 0;
}

int CloseJoined(void* cookie) {
  auto* joined = static_cast<JoinedPart*>(cookie);
  const int rows = std::fclose(joined->rows);
  const int part = std::fclose(joined->part);
  std::free(joined);
  return rows != 0 || part != 0 ? EOF : 0;
}

// `part` and `rows` joined, or nullptr (and both left as they are) without
// the memory for it.
FILE* JoinPart(FILE* part, FILE* rows) {
  if (std::fflush(part) != 0 || std::fflush(rows) != 0) return nullptr;
  const long rows_at = std::ftell(part);
  if (rows_at < 0) return nullptr;
  // Freed by CloseJoined; malloc, as no exception may cross the library.
  auto* joined = static_cast<JoinedPart*>(std::malloc(sizeof(JoinedPart)));
  if (joined == nullptr) return nullptr;
  *joined = {part, rows, rows_at, 0, rows_at};
  FILE* file = fopencookie(joined, "w+", {ReadJoined, WriteJoined, SeekJoined, CloseJoined});
  if (file == nullptr) std::free(joined);
  return file;
}

}  // namespace

extern "C" void _worksheet_write_optimized_sheet_data(lxw_worksheet* self) {
  if (self->dim_rowmin == LXW_ROW_MAX) {
    Put(self->file, "<sheetData/>");
    return;
  }
  Put(self->file, "<sheetData>");
  if (FILE* joined = JoinPart(self->file, self->optimize_tmpfile)) {
    // The library reads and closes the part through `file`; the rows' file
    // is the joined file's to close, as the library's copy closed it.
    self->file = joined;
  } else {
    std::fflush(self->optimize_tmpfile);
    std::rewind(self->optimize_tmpfile);
    CopyRest(self->optimize_tmpfile, self->file);
    std::fclose(self->optimize_tmpfile);
  }
  lxw_xml_end_tag(self->file, "sheetData");
}

extern "C" void _write_inline_string_cell(lxw_worksheet* self, char* range, int32_t style_index,
                                          lxw_cell* cell) {
  FILE* file = self->file;
  const char* text = cell->u.string;
  const std::size_t length = std::strlen(text);
  // "&", "<" and ">" become entities, none of them a space: the escaped text
  // begins and ends with a space exactly where the text does.
  const bool preserve =
      length != 0 && (std::isspace(static_cast<unsigned char>(text[0])) != 0 ||
                      std::isspace(static_cast<unsigned char>(text[length - 1])) != 0);
  char head[96];
  char* out = head;
  const auto append = [&out](const char* bytes) {
    const std::size_t size = std::strlen(bytes);
    std::memcpy(out, bytes, size);
    out += size;
  };
  append("<c r=\"");
  append(range);
  if (style_index != 0) {
    append("\" s=\"");
    if (style_index > 0) {
      out = PutDecimal(out, static_cast<std::uint32_t>(style_index));
    } else {
      out += std::snprintf(out, 12, "%d", style_index);
    }
  }
  append(preserve ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                  : "\" t=\"inlineStr\"><is><t>");
  Put(file, head, static_cast<std::size_t>(out - head));
  std::size_t run = 0;
  for (std::size_t at = 0; at < length; ++at) {
    const char* entity = nullptr;
    switch (text[at]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      default:
        continue;
    }
    Put(file, text + run, at - run);
    Put(file, entity, std::strlen(entity));
    run = at + 1;
  }
  Put(file, text + run, length - run);
  Put(file, "</t></is></c>");
}

extern "C" void _write_row(lxw_worksheet* self, lxw_row* row, char* spans) {
  const double height = row->height_changed ? row->height : self->default_row_height;
  if (spans != nullptr || row->format != nullptr || height != LXW_DEF_ROW_HEIGHT || row->hidden ||
      row->level || row->collapsed || self->excel_version == 2010) {
    PutRowWithAttributes(self, row, spans, height);
    return;
  }
  // The library writes the number with "%d".
  const auto number = static_cast<int>(row->row_num + 1);
  if (number < 0) {
    PutRowWithAttributes(self, row, spans, height);
    return;
  }
  char tag[32] = "<row r=\"";
  char* out = PutDecimal(tag + 8, static_cast<std::uint32_t>(number));
  std::memcpy(out, row->data_changed ? "\">" : "\"/>", row->data_changed ? 2 : 3);
  out += row->data_changed ? 2 : 3;
  Put(self->file, tag, static_cast<std::size_t>(out - tag));
}

extern "C" void lxw_xml_end_tag(FILE* xmlfile, const char* tag) {
  Put(xmlfile, "</");
  Put(xmlfile, tag, std::strlen(tag));
  Put(xmlfile, ">");
}

extern "C" void lxw_rowcol_to_cell(char* cell_name, lxw_row_t row, lxw_col_t col) {
  // The column in base 26 without a zero: A to Z, AA, ...
  // The library counts it in a lxw_col_t, one up.
  char letters[8];
  std::size_t count = 0;
  for (auto column = static_cast<lxw_col_t>(col + 1); column != 0;
       column = static_cast<lxw_col_t>((column - 1) / 26)) {
    letters[count++] = static_cast<char>('A' + (column - 1) % 26);
  }
  char* out = cell_name;
  while (count != 0) *out++ = letters[--count];
  // The library writes the row with "%d".
  const auto number = static_cast<int>(row + 1);
  if (number < 0) {
    // Cut to the library's room for a row, as its snprintf cuts it.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    digits[LXW_MAX_ROW_NAME_LENGTH - 1] = '\0';
    std::memcpy(out, digits, std::strlen(digits) + 1);
    return;
  }
  *PutDecimal(out, static_cast<std::uint32_t>(number)) = '\0';
}

extern "C" std::size_t lxw_utf8_strlen(const char* str) {
  const std::size_t length = std::strlen(str);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < length; ++at) {
    characters += (static_cast<unsigned char>(str[at]) & 0xC0) != 0x80 ? 1 : 0;
  }
  return characters;
}

extern "C" uint8_t lxw_has_control_characters(const char* string) {
  if (string == nullptr) return 0;
  for (; *string != '\0'; ++string) {
    const auto byte = static_cast<unsigned char>(*string);
    if (byte < 0x20 && byte != '\t' && byte != '\n') return 1;
  }
  return 0;
}
