/*
 * Defines what "the same as the library" means for the libxlsxwriter functions this program
 * replaces: equal output for equal input. Library looks up the original behind the program's own
 * definition, Written captures what either one writes, and most tests run the two on the same
 * cells, rows or tags. The sheet part is also compared with its literal XML, and the search for
 * control characters is held to a table of expected answers.
 */
#include "results/xlsxwriter_cells.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// The library's own definition of a function this program defines again as
// `ours`; nullptr (and a failure) when there is none or it is ours.
template <typename Function>
Function* Library(const char* name, Function* ours) {
  // RTLD_NEXT searches only the objects loaded after this one, so it skips the program's
  // definition, which a plain lookup by name would find first.
  void* found = dlsym(RTLD_NEXT, name);
  // Getting our own function back would compare it with itself, and every test would pass without
  // testing anything.
  if (found == nullptr || found == reinterpret_cast<void*>(ours)) {
    ADD_FAILURE() << "the library's own " << name << " is not found";
    return nullptr;
  }
  return reinterpret_cast<Function*>(found);
}

// What `write` puts in a file.
template <typename Write>
std::string Written(Write write) {
  char* bytes = nullptr;
  std::size_t size = 0;
  FILE* file = open_memstream(&bytes, &size);
  write(file);
  // open_memstream sets `bytes` and `size` reliably only on a flush or close, so the stream is
  // closed before the text is taken. The buffer is then ours to free.
  std::fclose(file);
  std::string text(bytes, size);
  std::free(bytes);
  return text;
}

// One cell to write: its text, the index of its style and its name in the sheet.
struct InlineCase {
  const char* text;
  int32_t style_index;
  const char* range;
};

TEST(xlsxwriter_cells, an_inline_string_cell_is_written_as_the_library_writes_it) {
  // The texts cover whitespace at either end, the characters XML must escape, UTF-8 beyond ASCII
  // and a text that already looks like an escape sequence. The ranges reach the last column, XFD,
  // and the last row, 1048576.
  const std::vector<InlineCase> cases = {
      {"PLAIN NAME", 0, "A1"},
      {"PLAIN NAME", 3, "C1048576"},
      {" LEADING SPACE", 2, "B2"},
      {"TRAILING SPACE ", 0, "B2"},
      {"\tTAB FIRST", 0, "XFD1"},
      {"NEWLINE LAST\n", 12, "D7"},
      {"\x0BVERTICAL TAB", 1, "A1"},
      {"A&B <C> D", 1, "E10"},
      {"&", 0, "A1"},
      {"<>", 7, "A1"},
      {"ENDS WITH &", 0, "A1"},
      {" & ", 0, "A1"},
      {"\"QUOTED\" 'NAME'", 0, "A1"},
      {"M\xC3\x9CLLER \xE2\x80\x94 CAF\xC3\x89", 4, "F3"},
      {"_x0041_", 0, "A1"},
      {"1", 0, "AA100"},
  };
  auto* library = Library("_write_inline_string_cell", &_write_inline_string_cell);
  // Library has only recorded a failure when it returns null; this stops the test before the
  // pointer is called.
  ASSERT_NE(library, nullptr);
  for (const InlineCase& c : cases) {
    lxw_worksheet sheet{};
    lxw_cell cell{};
    cell.type = INLINE_STRING_CELL;
    // The cell takes a pointer to writable characters, so the text is copied here, where it
    // outlives both calls of `write`.
    std::string text = c.text;
    cell.u.string = text.data();
    const auto write = [&](decltype(library) function) {
      return Written([&](FILE* file) {
        sheet.file = file;
        std::string range = c.range;
        function(&sheet, range.data(), c.style_index, &cell);
      });
    };
    EXPECT_EQ(write(&_write_inline_string_cell), write(library)) << c.text;
  }
}

TEST(xlsxwriter_cells, a_row_tag_is_written_as_the_library_writes_it) {
  lxw_format format{};
  // No workbook exists here to give the format an index, so it is set by hand.
  format.xf_index = 5;
  struct RowCase {
    const char* what;
    lxw_row row;
    double default_height;
    uint16_t excel_version;
    const char* spans;
  };
  // A row as yet without format, own height or outline. Row numbers count from 0, so 1048575 is
  // Excel's last row, 1048576.
  const auto row = [](lxw_row_t number, bool data) {
    lxw_row r{};
    r.row_num = number;
    r.height = LXW_DEF_ROW_HEIGHT;
    r.data_changed = data ? 1 : 0;
    return r;
  };
  // Each case changes one thing against the first: the row's place, whether it has cells, its
  // spans, the sheet's default height or the Excel version.
  std::vector<RowCase> cases = {
      {"cells", row(1, true), LXW_DEF_ROW_HEIGHT, 2007, nullptr},
      {"first", row(0, true), LXW_DEF_ROW_HEIGHT, 2007, nullptr},
      {"last", row(1048575, true), LXW_DEF_ROW_HEIGHT, 2007, nullptr},
      {"no cells", row(9, false), LXW_DEF_ROW_HEIGHT, 2007, nullptr},
      {"spans", row(3, true), LXW_DEF_ROW_HEIGHT, 2007, "1:8"},
      {"sheet's height", row(3, true), 12.75, 2007, nullptr},
      {"Excel 2010", row(3, true), LXW_DEF_ROW_HEIGHT, 2010, nullptr},
  };
  RowCase formatted{"format", row(4, true), LXW_DEF_ROW_HEIGHT, 2007, nullptr};
  formatted.row.format = &format;
  RowCase tall{"height", row(5, false), LXW_DEF_ROW_HEIGHT, 2007, nullptr};
  tall.row.height = 30.5;
  tall.row.height_changed = 1;
  RowCase outlined{"hidden, outlined", row(6, true), LXW_DEF_ROW_HEIGHT, 2007, "2:3"};
  outlined.row.hidden = 1;
  outlined.row.level = 2;
  outlined.row.collapsed = 1;
  cases.insert(cases.end(), {formatted, tall, outlined});

  auto* library = Library("_write_row", &_write_row);
  ASSERT_NE(library, nullptr);
  for (RowCase& c : cases) {
    lxw_worksheet sheet{};
    sheet.default_row_height = c.default_height;
    sheet.excel_version = c.excel_version;
    const auto write = [&](decltype(library) function) {
      return Written([&](FILE* file) {
        sheet.file = file;
        std::string spans = c.spans != nullptr ? c.spans : "";
        // Null stands for no spans at all, which is not the same argument as an empty text.
        function(&sheet, &c.row, c.spans != nullptr ? spans.data() : nullptr);
      });
    };
    EXPECT_EQ(write(&_write_row), write(library)) << c.what;
  }
}

// The bytes of `file` from its start.
std::string Contents(FILE* file) {
  // C requires a flush or a repositioning between writing to a stream and reading from it; without
  // it the last buffered bytes could be missing.
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t read = 1; read != 0;) {
    read = std::fread(buffer, 1, sizeof buffer, file);
    text.append(buffer, read);
  }
  return text;
}

// The library writes a sheet's part (its start, the rows the sheet wrote to
// their own file, its end) and then reads it from the start to compress it.
TEST(xlsxwriter_cells, a_sheet_s_part_reads_as_the_library_writes_it) {
  auto* library =
      Library("_worksheet_write_optimized_sheet_data", &_worksheet_write_optimized_sheet_data);
  ASSERT_NE(library, nullptr);
  const auto rows_of = [](int count) {
    std::string rows;
    for (int row = 1; row <= count; ++row) {
      rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A1\"><v>1</v></c></row>";
    }
    return rows;
  };
  // Rows over many of the library's 4 KiB pieces, and none.
  for (const bool empty : {false, true}) {
    const std::string rows = rows_of(5000);
    const auto write = [&](decltype(library) function) {
      lxw_worksheet sheet{};
      // LXW_ROW_MAX as the lowest row marks a sheet in which no cell was written. The rows' file
      // is filled even then, so this case also shows that its content is left out.
      sheet.dim_rowmin = empty ? LXW_ROW_MAX : 0;
      sheet.optimize_tmpfile = std::tmpfile();
      std::fputs(rows.c_str(), sheet.optimize_tmpfile);
      sheet.file = std::tmpfile();
      std::fputs("<worksheet>", sheet.file);
      function(&sheet);
      // Written after the call, as the library does, to show that the stream is left where the end
      // of the part belongs: behind the rows.
      std::fputs("<pageMargins/></worksheet>", sheet.file);
      std::string text = Contents(sheet.file);
      // Goes through `sheet.file` and not a saved pointer, so if the function put another stream
      // there, that one is tested. A second read from the start must give the same bytes.
      EXPECT_EQ(Contents(sheet.file), text) << "read again";
      std::fclose(sheet.file);
      // The library closes the rows' file only when it copied them.
      if (empty) std::fclose(sheet.optimize_tmpfile);
      return text;
    };
    const std::string ours = write(&_worksheet_write_optimized_sheet_data);
    EXPECT_EQ(ours, write(library)) << "empty " << empty;
    EXPECT_EQ(ours,
              empty ? "<worksheet><sheetData/><pageMargins/></worksheet>"
                    : "<worksheet><sheetData>" + rows + "</sheetData><pageMargins/></worksheet>");
  }

  // A part that cannot be read back in pieces (here a pipe) gets the rows
  // copied into it, as the library copies them.
  const std::string rows = rows_of(400);  // within a pipe's buffer
  // Nothing reads the pipe until the part is complete, so everything must fit its buffer or the
  // write would block forever. The 400 rows with their sheetData tags take 16,315 bytes, and a
  // Linux pipe holds 65,536 by default.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  lxw_worksheet sheet{};
  sheet.optimize_tmpfile = std::tmpfile();
  std::fputs(rows.c_str(), sheet.optimize_tmpfile);
  FILE* part = fdopen(ends[1], "w");
  sheet.file = part;
  _worksheet_write_optimized_sheet_data(&sheet);
  // Here the stream must stay the one given, since the rows go straight into it.
  EXPECT_EQ(sheet.file, part);
  // Closes the only write end; while it was open, the loop below would wait for more bytes and not
  // see the end.
  std::fclose(part);
  FILE* read_end = fdopen(ends[0], "r");
  std::string text;
  char buffer[4096];
  for (std::size_t read = 1; read != 0;) {
    read = std::fread(buffer, 1, sizeof buffer, read_end);
    text.append(buffer, read);
  }
  std::fclose(read_end);
  EXPECT_EQ(text, "<sheetData>" + rows + "</sheetData>");
}

TEST(xlsxwriter_cells, cell_names_end_tags_and_lengths_are_the_library_s) {
  auto* to_cell = Library("lxw_rowcol_to_cell", &lxw_rowcol_to_cell);
  auto* end_tag = Library("lxw_xml_end_tag", &lxw_xml_end_tag);
  auto* length = Library("lxw_utf8_strlen", &lxw_utf8_strlen);
  ASSERT_TRUE(to_cell != nullptr && end_tag != nullptr && length != nullptr);
  for (const lxw_row_t row : {0U, 1U, 9U, 99U, 1048575U}) {
    // The columns lie on both sides of each change in the number of letters: 25 is Z and 26 AA,
    // 701 is ZZ and 702 AAA, and 16383 is the last, XFD.
    for (const lxw_col_t col : std::vector<lxw_col_t>{0, 1, 25, 26, 51, 701, 702, 16383}) {
      char ours[LXW_MAX_CELL_NAME_LENGTH] = {};
      char theirs[LXW_MAX_CELL_NAME_LENGTH] = {};
      lxw_rowcol_to_cell(ours, row, col);
      to_cell(theirs, row, col);
      EXPECT_STREQ(ours, theirs) << row << ", " << col;
    }
  }
  for (const char* tag : {"row", "sheetData", "c"}) {
    EXPECT_EQ(Written([&](FILE* file) { lxw_xml_end_tag(file, tag); }),
              Written([&](FILE* file) { end_tag(file, tag); }));
  }
  // Lengths count characters, not bytes: the third text has 7 bytes but 6 characters. The last one
  // is malformed, two continuation bytes with no lead byte, and must still give the library's
  // count.
  for (const char* text :
       {"", "ASCII", "M\xC3\x9CLLER", "\xE2\x80\x94\xF0\x9F\x98\x80", "\x80\x80"}) {
    EXPECT_EQ(lxw_utf8_strlen(text), length(text)) << text;
  }
}

// Tab and newline do not count as control characters but carriage return does. The bytes of a
// UTF-8 letter, all 0x80 or above, must not be taken for one either.
TEST(xlsxwriter_cells, control_characters_are_found_where_they_are) {
  struct Case {
    const char* text;
    bool has;
  };
  for (const Case& c : std::vector<Case>{{"", false},
                                         {"PLAIN", false},
                                         {"TAB\tAND\nNEWLINE", false},
                                         {"M\xC3\x9CLLER", false},
                                         {"BELL\x07", true},
                                         {"\x1F", true},
                                         {"CR\r", true}}) {
    EXPECT_EQ(lxw_has_control_characters(c.text) != 0, c.has) << c.text;
  }
  // A null text is allowed and has none.
  EXPECT_EQ(lxw_has_control_characters(nullptr), 0);
}

}  // namespace
}  // namespace kestrin
