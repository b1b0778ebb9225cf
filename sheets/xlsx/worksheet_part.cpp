#include "sheets/xlsx/worksheet_part.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "common/text/text.h"
#include "sheets/cell_limit.h"
#include "sheets/cell_reference.h"
#include "sheets/date_system.h"
#include "sheets/unsigned_text.h"
#include "sheets/xml/xml_escapes.h"

namespace kestrin::sheets {
namespace {

// The cell types (t="...") as one letter each; numbers when absent.
char TypeLetter(std::string_view type) {
  if (type == "s") return 's';
  if (type == "str") return 'f';  // a formula's text result
  if (type == "inlineStr") return 'i';
  if (type == "b") return 'b';
  if (type == "e") return 'e';
  if (type == "d") return 'd';
  return 'n';
}

// What may stand in the values of a cell read straight from the bytes: a
// reference, a style's number, a type. Anything else (a reference "&...;",
// a line end) is left to the scanner.
constexpr std::array<bool, 256> kPlainValueBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = '0'; c <= '9'; ++c) plain[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) plain[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) plain[c] = true;
  // A row's spans ("1:2") and height ("15.75").
  plain[':'] = true;
  plain['.'] = true;
  return plain;
}();

bool IsPlain(char c) { return kPlainValueBytes[static_cast<unsigned char>(c)]; }

}  // namespace

Failure TooMuchText(std::uint64_t max_bytes) {
  return Failure{"the workbook is too large (its texts pass " + ByteSize(max_bytes) + ")"};
}

Failure MissingSharedString(std::string_view index, const std::string& missing_part) {
  // An error, not an empty cell: the text is lost, and a TIN read as empty
  // would be reported as missing rather than as damaged.
  const std::string where =
      missing_part.empty() ? "" : ": the part \"" + missing_part + "\" that holds them is missing";
  return Failure{"the workbook is damaged (shared string \"" + std::string(index) +
                 "\" does not exist" + where + ")"};
}

void WorksheetHandler::Start(std::string_view name, const char** attributes) {
  if (in_cell_) {
    if (name == "v") {
      in_value_ = true;
      has_value_ = true;
    } else if (name == "is") {
      in_inline_ = true;
      has_value_ = true;
    } else if (in_inline_) {
      inline_.Start(name);
    }
    return;
  }
  if (name == "c") {
    StartCell(attributes);
  } else if (name == "row") {
    StartRow(attributes);
  } else if (name == "mergeCell") {
    AddMergedRange(attributes);
  }
}

// A range that covers no kept cell but its first, or whose reference does
// not read, changes nothing: spreadsheet programs pass over such a range too.
void WorksheetHandler::AddMergedRange(const char** attributes) {
  const char* ref = FindAttribute(attributes, "ref");
  if (ref == nullptr) return;
  const std::string_view range(ref);
  const std::size_t colon = range.find(':');
  if (colon == std::string_view::npos) return;
  CellRange merged{};
  if (!ParseCellReference(range.substr(0, colon), &merged.first_row, &merged.first_column) ||
      !ParseCellReference(range.substr(colon + 1), &merged.last_row, &merged.last_column)) {
    return;
  }
  if (merged.first_row > merged.last_row) std::swap(merged.first_row, merged.last_row);
  if (merged.first_column > merged.last_column) std::swap(merged.first_column, merged.last_column);
  if (merged.first_column >= columns_) return;
  merged.last_column = std::min(merged.last_column, columns_ - 1);
  if (merged.first_row == merged.last_row && merged.first_column == merged.last_column) return;
  // The same range again changes nothing either, and costs nothing.
  if (!merged_.empty()) {
    const CellRange& last = merged_.back();
    if (last.first_row == merged.first_row && last.first_column == merged.first_column &&
        last.last_row == merged.last_row && last.last_column == merged.last_column) {
      return;
    }
  }
  merged_.push_back(merged);
}

void WorksheetHandler::End(std::string_view name) {
  if (!in_cell_) return;
  if (name == "c") {
    EndCell();
  } else if (name == "v") {
    in_value_ = false;
  } else if (name == "is") {
    in_inline_ = false;
  } else if (in_inline_) {
    inline_.End(name);
  }
}

void WorksheetHandler::Text(std::string_view text) {
  if (in_value_) {
    AppendToCell(value_, text, kMaxEscapedCellBytes);
  } else if (in_inline_) {
    inline_.Text(text);
  }
}

// A row by itself holds no cell, so it does not move the end row, however it
// is styled.
void WorksheetHandler::StartRow(const char** attributes) {
  const char* r = FindAttribute(attributes, "r");
  StartRow(r != nullptr ? std::string_view(r) : std::string_view());
}

void WorksheetHandler::StartRow(std::string_view r) {
  std::uint32_t number = 0;
  // An empty reference, as some writers leave, is no reference: the row
  // follows the one before.
  if (!r.empty()) {
    if (!ParseUnsigned(r, &number) || number == 0 || number > kMaxRows) {
      failure = Failure{"the workbook is damaged (row number \"" + std::string(r) + "\")"};
      return;
    }
    row_ = number - 1;
  } else {
    row_ = next_row_;
  }
  next_row_ = row_ + 1;
  next_column_ = 0;
}

void WorksheetHandler::StartCell(const char** attributes) {
  std::string_view reference, type, style;
  for (const char** a = attributes; *a != nullptr; a += 2) {
    const char* n = a[0];
    if (n[0] == 'r' && n[1] == 0)
      reference = a[1];
    else if (n[0] == 't' && n[1] == 0)
      type = a[1];
    else if (n[0] == 's' && n[1] == 0)
      style = a[1];
  }
  StartCell(reference, type, style);
}

void WorksheetHandler::StartCell(std::string_view reference, std::string_view type,
                                 std::string_view style) {
  in_cell_ = true;
  has_value_ = false;
  value_.clear();
  type_ = 'n';
  style_ = 0;
  if (!reference.empty()) {
    if (!ParseCellReference(reference, &cell_row_, &cell_column_)) {
      failure =
          Failure{"the workbook is damaged (cell reference \"" + std::string(reference) + "\")"};
      return;
    }
  } else {
    cell_row_ = row_;
    cell_column_ = next_column_;
    if (cell_column_ >= kMaxColumns) {
      failure = Failure{"the workbook is damaged (more than " + GroupedCount(kMaxColumns) +
                        " cells in row " + std::to_string(row_ + 1) + ")"};
      return;
    }
  }
  next_column_ = cell_column_ + 1;
  type_ = TypeLetter(type);
  if (!style.empty() && !ParseUnsigned(style, &style_)) style_ = 0;
}

namespace {

// The attributes of a start tag of plain values, from just past its name:
// a space, a name of letters, digits and colons, ="plain" (so no prefix
// declarations, references or line ends), each handed to `attribute(name,
// value)`. Where the tag's ">" or "/>" starts, or null when the tag is of
// another shape or does not end before `end`.
template <typename Attribute>
const char* PlainAttributes(const char* p, const char* end, const Attribute& attribute) {
  const auto named = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':';
  };
  while (p < end && *p == ' ') {
    const char* const name = ++p;
    while (p < end && named(*p)) ++p;
    if (p == name || end - p < 2 || p[0] != '=' || p[1] != '"') return nullptr;
    p += 2;
    const char* const value = p;
    while (p < end && IsPlain(*p)) ++p;
    if (p >= end || *p != '"') return nullptr;
    attribute(std::string_view(name, static_cast<std::size_t>(value - 2 - name)),
              std::string_view(value, static_cast<std::size_t>(p - value)));
    ++p;
  }
  return p < end ? p : nullptr;
}

}  // namespace

// One cell of the common shape at `p` (its "<c"): where it ends, or null.
const char* WorksheetHandler::PlainCell(const char* p, const char* end, PlainCellParts& cell) {
  if (end - p < 4 || p[0] != '<' || p[1] != 'c' || (p[2] != ' ' && p[2] != '>' && p[2] != '/')) {
    return nullptr;
  }
  cell = PlainCellParts{};
  // Of an attribute given twice the last counts, as for the scanner's events.
  p = PlainAttributes(p + 2, end, [&cell](std::string_view name, std::string_view value) {
    if (name == "r") {
      cell.reference = value;
    } else if (name == "t") {
      cell.type = value;
    } else if (name == "s") {
      cell.style = value;
    }
  });
  if (p == nullptr) return nullptr;
  if (*p == '/') return end - p >= 2 && p[1] == '>' ? p + 2 : nullptr;
  if (*p != '>') return nullptr;
  ++p;
  constexpr std::string_view kOpen = "<v>", kClose = "</v></c>", kCloseCell = "</c>";
  const std::string_view rest(p, static_cast<std::size_t>(end - p));
  if (rest.starts_with(kCloseCell)) return p + kCloseCell.size();
  if (!rest.starts_with(kOpen)) return nullptr;
  const char* const text = p + kOpen.size();
  const char* q = text;
  while (q < end && *q != '<' && *q != '&' && *q != '\r') ++q;
  if (!std::string_view(q, static_cast<std::size_t>(end - q)).starts_with(kClose)) return nullptr;
  cell.value = std::string_view(text, static_cast<std::size_t>(q - text));
  cell.has_value = true;
  return q + kClose.size();
}

// What the events of <c ...>, <v>, its text, </v> and </c> would do.
void WorksheetHandler::AddPlainCell(const PlainCellParts& cell) {
  StartCell(cell.reference, cell.type, cell.style);
  if (failure) return;
  if (cell.has_value) {
    has_value_ = true;
    AppendToCell(value_, cell.value, kMaxEscapedCellBytes);
  }
  EndCell();
}

std::size_t WorksheetHandler::ReadWhole(std::string_view bytes) {
  if (in_cell_ || bytes.size() < 4) return 0;
  const char* const begin = bytes.data();
  // A cell is a few dozen bytes, a row of them a few hundred; longer ones
  // are read the usual way.
  constexpr std::size_t kLongestCell = 256, kLongestRow = 4096;
  if (bytes[1] == 'c') {
    PlainCellParts cell;
    const char* const next = PlainCell(begin, begin + std::min(bytes.size(), kLongestCell), cell);
    if (next == nullptr) return 0;
    AddPlainCell(cell);
    return static_cast<std::size_t>(next - begin);
  }
  // A whole row of such cells: read first, then added, so that a row with
  // one cell of another shape is left to the scanner as it is.
  if (bytes.size() < 5 || !bytes.starts_with("<row") || (bytes[4] != ' ' && bytes[4] != '>')) {
    return 0;
  }
  const char* const end = begin + std::min(bytes.size(), kLongestRow);
  std::optional<std::string_view> number;
  // Of a row number given twice the first counts, as FindAttribute finds it.
  const char* p =
      PlainAttributes(begin + 4, end, [&number](std::string_view name, std::string_view value) {
        if (name == "r" && !number) number = value;
      });
  if (p == nullptr || *p != '>') return 0;
  ++p;
  row_cells_.clear();
  constexpr std::string_view kEndRow = "</row>";
  while (!std::string_view(p, static_cast<std::size_t>(end - p)).starts_with(kEndRow)) {
    PlainCellParts cell;
    p = PlainCell(p, end, cell);
    if (p == nullptr) return 0;
    row_cells_.push_back(cell);
  }
  StartRow(number.value_or(std::string_view()));
  for (const PlainCellParts& cell : row_cells_) {
    if (failure) break;
    AddPlainCell(cell);
  }
  return static_cast<std::size_t>(p + kEndRow.size() - begin);
}

void WorksheetHandler::EndCell() {
  in_cell_ = false;
  in_value_ = false;
  in_inline_ = false;
  if (cell_column_ >= columns_) {
    sheet_.NoteRow(cell_row_);
    inline_.Take();
    return;
  }
  // <v/> and <v></v> hold nothing, whatever the type says.
  if (!has_value_ || (value_.empty() && type_ != 'i')) {
    sheet_.AddOther(cell_row_, cell_column_, CellKind::kBlank);
    return;
  }
  AddValue(cell_row_, cell_column_);
}

void WorksheetHandler::AddValue(std::uint32_t row, std::uint32_t column) {
  switch (type_) {
    case 's': {
      std::uint32_t index = 0;
      if (!ParseUnsigned(value_, &index)) {
        failure = MissingSharedString(value_);
        return;
      }
      // Whether the table holds it is known once the table is read.
      sheet_.AddSharedText(row, column, index);
      return;
    }
    case 'f':
      DecodeXmlEscapes(value_);
      if (!FitsInCell(value_)) {
        failure = CellTooLong(row, column);
        return;
      }
      sheet_.AddText(row, column, value_);
      if (sheet_.text_bytes() > max_text_bytes_) failure = TooMuchText(max_text_bytes_);
      return;
    case 'i': {
      const std::string_view text = inline_.Take();
      if (!FitsInCell(text)) {
        failure = CellTooLong(row, column);
        return;
      }
      sheet_.AddText(row, column, text);
      if (sheet_.text_bytes() > max_text_bytes_) failure = TooMuchText(max_text_bytes_);
      return;
    }
    case 'b':
      sheet_.AddOther(row, column, CellKind::kBoolean);
      return;
    case 'e':
      sheet_.AddOther(row, column, CellKind::kError);
      return;
    case 'd':
      if (const auto serial = SerialFromIsoText(value_, date_1904_)) {
        sheet_.AddNumber(row, column, *serial, true);
      } else {
        sheet_.AddOther(row, column, CellKind::kError);
      }
      return;
    default: {
      double number = 0;
      const char* first = value_.data();
      const char* last = first + value_.size();
      while (first < last && *first == ' ') ++first;
      const auto [end, error] = std::from_chars(first, last, number);
      if (error != std::errc() || end != last || !std::isfinite(number)) {
        sheet_.AddOther(row, column, CellKind::kError);
      } else {
        const bool is_date = style_ < date_styles_.size() && date_styles_[style_];
        sheet_.AddNumber(row, column, number, is_date);
      }
    }
  }
}

}  // namespace kestrin::sheets
