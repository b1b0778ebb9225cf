/*
 * Checks the bound on the length of a kept cell in five kinds of list: two kinds of .xlsx text,
 * .ods, an HTML table and CSV. Each kind has a writer that puts a given text into the second row
 * at a chosen column and returns the path. The parameterized tests take a writer from their case,
 * open what it wrote, and either read the text back or compare the refusal. A last test uses
 * markup whose length differs widely from that of the text it stands for. The writers use fixed
 * file names, so a second call in one folder writes to the same path.
 */
#include "sheets/cell_limit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sheets/book.h"
#include "support/book_opening.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::MinimalXlsx;
using testing::OpenLoaded;
using testing::RefusalOf;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteZip;

// Writes a list whose row 2 holds `text` in column `column` (from 0), below a
// header row, and returns its path.
using ListWithCell =
    std::function<std::string(const TempFolder&, const std::string& text, std::uint32_t column)>;

// Puts the cell at index column by writing that many empty cells before it: column 1 gives one
// empty cell and then the cell, which lands in B, and column 0 gives the cell alone. The cells
// carry no address of their own, so their place in the row is what sets their column.
std::string Columns(std::uint32_t column, const std::function<std::string()>& empty,
                    const std::string& cell) {
  std::string row;
  for (std::uint32_t c = 0; c < column; ++c) row += empty();
  return row + cell;
}

// Escapes the two characters that cannot stand as they are in element text. A&B goes into the file
// as 7 bytes, so a reader that counted before turning the entity back would count too much.
std::string Xml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The cell holds only the index 1 into the shared strings, so the order of the two entries
// matters: 0 is the header TIN, 1 the text under test.
std::string SharedStringXlsx(const TempFolder& f, const std::string& text, std::uint32_t column) {
  const std::string cell = "<c t=\"s\"><v>1</v></c>";
  WriteZip(f / "s.xlsx", MinimalXlsx("<sheetData><row><c t=\"s\"><v>0</v></c></row><row>" +
                                         Columns(
                                             column, [] { return "<c/>"; }, cell) +
                                         "</row></sheetData>",
                                     "<si><t>TIN</t></si><si><t>" + Xml(text) + "</t></si>"));
  return f / "s.xlsx";
}

std::string InlineStringXlsx(const TempFolder& f, const std::string& text, std::uint32_t column) {
  const std::string cell = "<c t=\"inlineStr\"><is><t>" + Xml(text) + "</t></is></c>";
  WriteZip(f / "i.xlsx", MinimalXlsx("<sheetData><row><c/></row><row>" +
                                     Columns(
                                         column, [] { return "<c/>"; }, cell) +
                                     "</row></sheetData>"));
  return f / "i.xlsx";
}

// Inserts the paragraph as markup, unescaped, so that a caller can pass elements such as a counted
// run of spaces. Plain text has to go through Xml first, as Ods does.
std::string OdsCell(const std::string& paragraph) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + paragraph +
         "</text:p></table:table-cell>";
}

std::string OdsContent(const std::string& paragraph, std::uint32_t column) {
  const std::string cell = OdsCell(paragraph);
  return "<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
         "<office:spreadsheet><table:table><table:table-row>" +
         OdsCell("TIN") + "</table:table-row><table:table-row>" +
         Columns(
             column, [] { return "<table:table-cell/>"; }, cell) +
         "</table:table-row></table:table></office:spreadsheet></office:body>"
         "</office:document-content>";
}

std::string Ods(const TempFolder& f, const std::string& text, std::uint32_t column) {
  WriteZip(f / "o.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                         {"content.xml", OdsContent(Xml(text), column)}});
  return f / "o.ods";
}

// The content is HTML although the name ends in .xls, so the extension alone does not tell how to
// read it.
std::string Page(const TempFolder& f, const std::string& text, std::uint32_t column) {
  const std::string cell = "<td>" + Xml(text) + "</td>";
  WriteBytes(f / "p.xls", "<html><body><table><tr><td>TIN</td></tr><tr>" +
                              Columns(
                                  column, [] { return "<td></td>"; }, cell) +
                              "</tr></table></body></html>");
  return f / "p.xls";
}

// The text goes between quotes as it stands, so it must hold no quote of its own, which would end
// the field early.
std::string Csv(const TempFolder& f, const std::string& text, std::uint32_t column) {
  WriteBytes(f / "c.csv", "TIN\n" +
                              Columns(
                                  column, [] { return ","; }, "\"" + text + "\"") +
                              "\n");
  return f / "c.csv";
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, and no duplicates.
struct FormatCase {
  const char* name;
  ListWithCell make;
  const char* cell_b2;  // how a refusal names the cell at B2
};

class CellLimitTest : public ::testing::TestWithParam<FormatCase> {};

std::string Repeated(std::string_view unit, std::size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

// A kept cell holds up to 32,767 characters, counted as Excel counts them,
// whatever bytes they take: up to the bound it is read whole, past it the list
// is refused naming the cell, never cut. (A text of more than a mebibyte in
// a workbook's XML is refused before, as fast_xml_test shows.)
TEST_P(CellLimitTest, a_kept_cell_is_read_whole_up_to_the_bound_and_refused_past_it) {
  const FormatCase& format = GetParam();
  TempFolder folder;
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  // Texts at the bound or one below it, each with another ratio of bytes to characters: 32,767
  // two-byte letters are 65,534 bytes, 16,383 emoji and an N are 32,767 units in 65,533 bytes, and
  // 10,922 times A&B is 32,766 characters.
  for (const std::string& fits :
       {std::string(kMaxCellCharacters, 'N'), Repeated("\xC3\xA9", kMaxCellCharacters),
        Repeated(emoji, kMaxCellCharacters / 2) + "N", Repeated("A&B", kMaxCellCharacters / 3)}) {
    auto book = OpenLoaded(format.make(folder, fits, 1));
    ASSERT_TRUE(book);
    // Rows and columns count from 0 here, so (1, 1) is the cell that a refusal calls B2.
    EXPECT_EQ(book->GetSheet(0)->ReadText(1, 1), fits) << fits.size() << " bytes";
  }
  const std::string refusal =
      std::string(format.cell_b2) + " holds more than 32,767 characters (the most a cell may hold)";
  // 16,384 emoji are 32,768 units, one past the bound. The million letters stay below a mebibyte,
  // so that the cell's bound refuses them and not the one on XML text.
  for (const std::string& too_long :
       {std::string(kMaxCellCharacters + 1, 'N'), Repeated(emoji, kMaxCellCharacters / 2 + 1),
        std::string(1'000'000, 'N')}) {
    EXPECT_EQ(RefusalOf(format.make(folder, too_long, 1)), refusal) << too_long.size() << " bytes";
  }
}

// A cell right of the kept columns costs nothing, however long it is.
TEST_P(CellLimitTest, a_cell_that_is_not_kept_may_be_longer) {
  TempFolder folder;
  LoadOptions three_columns;
  // Keeps columns A to C, while the text goes to index 4, column E.
  three_columns.columns = 3;
  auto book = OpenLoaded(GetParam().make(folder, std::string(200'000, 'N'), 4), three_columns);
  ASSERT_TRUE(book);
  // The second row still counts, although its only text was left out.
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 2u);
  EXPECT_EQ(book->GetSheet(0)->KindOf(1, 4), CellKind::kEmpty);
}

INSTANTIATE_TEST_SUITE_P(
    cell_limit, CellLimitTest,
    ::testing::Values(FormatCase{"xlsx_shared_string", SharedStringXlsx, "cell B2"},
                      FormatCase{"xlsx_inline_string", InlineStringXlsx, "cell B2"},
                      FormatCase{"ods", Ods, "cell B2"},
                      FormatCase{"web_page", Page, "a cell in row 2 of the table"},
                      FormatCase{"csv", Csv, "field 2 of line 2"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Texts a cell's markup expands: spaces written as a count, escapes of
// characters XML cannot hold. They count as what they stand for.
TEST(cell_limit, expanded_texts_count_as_what_they_stand_for) {
  TempFolder folder;
  // An 816-byte .ods whose one cell claims a thousand million spaces.
  WriteZip(folder / "spaces.ods",
           {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", OdsContent("A<text:s text:c=\"1073000000\"/>B", 0)}});
  EXPECT_EQ(RefusalOf(folder / "spaces.ods"),
            "cell A2 holds more than 32,767 characters (the most a cell may hold)");
  // A, 32,765 spaces and B make exactly 32,767 characters, so this one must be read whole.
  WriteZip(folder / "spaces-fit.ods",
           {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", OdsContent("A<text:s text:c=\"32765\"/>B", 0)}});
  auto book = OpenLoaded(folder / "spaces-fit.ods");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadText(1, 0), "A" + std::string(32765, ' ') + "B");

  // Seven bytes a character before they are decoded.
  const std::string escaped = Repeated("_x0041_", kMaxCellCharacters);
  book = OpenLoaded(InlineStringXlsx(folder, escaped, 0));
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadText(1, 0), std::string(kMaxCellCharacters, 'A'));
  // One more escape makes 32,768 characters once decoded.
  EXPECT_EQ(RefusalOf(InlineStringXlsx(folder, escaped + "_x0041_", 0)),
            "cell A2 holds more than 32,767 characters (the most a cell may hold)");
}

}  // namespace
}  // namespace kestrin::sheets
