/*
 * Writes web pages to disk under workbook names, opens them as books and compares the first
 * table's cells, kinds and row count with what a browser would show. Most tests follow one path:
 * build the page as a string, write it to a TempFolder, then call OpenLoaded for a page that must
 * be read or RefusalOf for one that must be turned down with an exact reason. The charset test
 * stops earlier and looks at the decoded page itself. Export supplies a realistic page that the
 * truncation and NUL tests then cut or alter at offsets found by searching it.
 */
#include "sheets/html/html_book.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/book_opening.h"
#include "support/temp_folder.h"

namespace kestrin::sheets {
namespace {

using testing::OpenLoaded;
using testing::RefusalOf;
using testing::TempFolder;
using testing::WriteBytes;

// A cell as the sheet reads it: its row, column and text ("" for empty).
struct Cell {
  std::uint32_t row;
  std::uint32_t column;
  // An empty text also sets the expected kind: the test then wants kEmpty, otherwise kText, so
  // numbers in a page are expected as text.
  std::string text;
};

// A page, the cells to check and the expected EndRow. Cells not listed are not checked, so a case
// that must prove a place empty has to list it with an empty text.
struct PageCase {
  const char* what;
  std::string page;
  std::vector<Cell> cells;
  std::uint32_t end_row;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.what; }

class PageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageTest, reads_the_first_table_as_a_browser_shows_it) {
  TempFolder folder;
  // An "Excel" export of a web system: a page named .xls.
  WriteBytes(folder / "export.xls", GetParam().page);
  auto book = OpenLoaded(folder / "export.xls");
  ASSERT_TRUE(book);
  // The reference points into the book, so the book has to outlive it.
  const Sheet& sheet = *book->GetSheet(0);
  for (const Cell& cell : GetParam().cells) {
    EXPECT_EQ(sheet.ReadText(cell.row, cell.column), cell.text)
        << "row " << cell.row << ", column " << cell.column;
    // Reading an empty text is not enough: a cell holding only white space must be of the empty
    // kind, not a text of length zero.
    if (cell.text.empty()) {
      EXPECT_EQ(sheet.KindOf(cell.row, cell.column), CellKind::kEmpty);
    } else {
      EXPECT_EQ(sheet.KindOf(cell.row, cell.column), CellKind::kText);
    }
  }
  // EndRow is one past the last row that holds something, so a wrong count shows rows invented or
  // lost beyond the cells listed.
  EXPECT_EQ(sheet.EndRow(), GetParam().end_row);
}

// Wraps rows in a page whose table is closed but whose body and html elements are left open, so
// the cases using it also show that a missing end of the document does not count as truncation.
std::string Table(const std::string& rows) { return "<html><body><table>" + rows + "</table>"; }

// In the spanning case A takes column 0 of rows 0 and 1, and B takes columns 1 and 2, which puts C
// in column 3. Row 1 finds column 0 taken, so D lands in column 1 and E in column 2. In row 2 a
// colspan of 0 and an unreadable rowspan both count as 1, so G follows F directly. In the case
// without a charset, the FF in the comment can never occur in UTF-8, so the whole page is read as
// Windows-1252 and C3 AB turns into two characters, written in UTF-8 as C3 83 C2 AB.
INSTANTIATE_TEST_SUITE_P(
    html_book, PageTest,
    ::testing::Values(
        PageCase{"an export in Windows-1252, its numbers kept as written",
                 "<html><head><meta http-equiv=Content-Type content=\"text/html; "
                 "charset=windows-1252\"><style>td {mso-number-format:\"\\@\";}</style></head>"
                 "<body><table border=1><tr><th>TIN</th><th>Name</th></tr>"
                 "<tr><td>012345678</td><td>Mu\xF1oz &amp; Sons \x96 \x80</td></tr>"
                 "<tr><td>1.23457E+08</td><td>Caf&eacute; &#233; &#xE9;</td></tr>"
                 "</table></body></html>",
                 {{0, 0, "TIN"},
                  {1, 0, "012345678"},
                  {1, 1, "Mu\xC3\xB1oz & Sons \xE2\x80\x93 \xE2\x82\xAC"},
                  {2, 0, "1.23457E+08"},
                  {2, 1, "Caf\xC3\xA9 \xC3\xA9 \xC3\xA9"}},
                 3},
        PageCase{"white space folds; line breaks and blocks end lines",
                 Table("<tr><td>\n   Jane \t\r\n  Roe  </td><td>Line one<br>Line two</td>"
                       "<td><p>First</p>\n<p> Second </p></td><td>a<br><br>b</td></tr>"),
                 {{0, 0, "Jane Roe"},
                  {0, 1, "Line one\nLine two"},
                  {0, 2, "First\nSecond"},
                  {0, 3, "a\n\nb"}},
                 1},
        PageCase{"no-break spaces are spaces, and a cell of them is empty",
                 Table("<tr><td>&nbsp;</td><td>a&nbsp;&nbsp;b</td></tr>"
                       "<tr><td>x</td><td>&nbsp;<br>&nbsp;</td></tr>"),
                 {{0, 0, ""}, {0, 1, "a  b"}, {1, 0, "x"}, {1, 1, ""}},
                 2},
        PageCase{"header rows first and footer rows last, wherever they are written",
                 Table("<tfoot><tr><td>total</td></tr></tfoot>"
                       "<tbody><tr><td>body 1</td></tr><tr><td>body 2</td></tr></tbody>"
                       "<thead><tr><th>TIN</th></tr></thead>"),
                 {{0, 0, "TIN"}, {1, 0, "body 1"}, {2, 0, "body 2"}, {3, 0, "total"}},
                 4},
        PageCase{"a spanning cell holds its text in its first place; later cells move past",
                 Table("<tr><td rowspan=2>A</td><td colspan=\"2\">B</td><td>C</td></tr>"
                       "<tr><td>D</td><td>E</td></tr>"
                       "<tr><td colspan=0 rowspan=junk>F</td><td>G</td></tr>"),
                 {{0, 0, "A"},
                  {0, 1, "B"},
                  {0, 2, ""},
                  {0, 3, "C"},
                  {1, 0, ""},
                  {1, 1, "D"},
                  {1, 2, "E"},
                  {2, 0, "F"},
                  {2, 1, "G"}},
                 3},
        PageCase{"a row span of 0 covers the rest of its group only",
                 Table("<tbody><tr><td rowspan=0>A</td><td>B</td></tr><tr><td>C</td></tr></tbody>"
                       "<tbody><tr><td>D</td></tr></tbody>"),
                 {{0, 0, "A"}, {1, 0, ""}, {1, 1, "C"}, {2, 0, "D"}},
                 3},
        PageCase{"cells left open close as the parser closes them",
                 "<table><tr><td>1<td>2<tr><th>3</table>",
                 {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}},
                 2},
        PageCase{"a table inside a cell is part of its text",
                 Table("<tr><td>outer<table><tr><td>in 1</td><td>in 2</td></tr>"
                       "<tr><td>in 3</td></tr></table></td><td>next</td></tr>"
                       "<tr><td>after</td></tr>"),
                 {{0, 0, "outer\nin 1 in 2\nin 3"}, {0, 1, "next"}, {1, 0, "after"}},
                 2},
        PageCase{"only the first table; no text outside cells, scripts or styles",
                 "<html><head><title>Payees</title><script>var x = '<td>no</td>';</script>"
                 "</head><body><h1>Export</h1><table><caption>List</caption>"
                 "<tr><td>1<script>document.write('no')</script></td></tr></table>"
                 "<table><tr><td>second</td></tr></table></body></html>",
                 {{0, 0, "1"}, {1, 0, ""}},
                 1},
        PageCase{"empty rows inside are rows; empty rows at the end are not",
                 Table("<tr><td>a</td></tr><tr></tr><tr><td> </td></tr><tr><td>b</td></tr>"
                       "<tr><td></td></tr><tr></tr>"),
                 {{0, 0, "a"}, {3, 0, "b"}},
                 4},
        PageCase{"a UTF-16 page behind its mark",
                 [] {
                   // The little-endian mark, then each ASCII character with a zero byte after it.
                   // The entity stays spelled out in ASCII, so it can be resolved only once the
                   // page has been decoded.
                   std::string page = "\xFF\xFE";
                   for (const char c : std::string("<table><tr><td>Zo&euml;</td></tr></table>")) {
                     page += std::string{c, '\0'};
                   }
                   return page;
                 }(),
                 {{0, 0, "Zo\xC3\xAB"}},
                 1},
        PageCase{"a page that names no charset: UTF-8, else Windows-1252",
                 Table("<tr><td>Zo\xC3\xAB</td></tr>") + "<!-- \xFF -->",
                 {{0, 0, "Zo\xC3\x83\xC2\xAB"}},
                 1},
        PageCase{"UTF-8 named so",
                 "<meta charset=\"utf-8\">" + Table("<tr><td>Zo\xC3\xAB</td></tr>"),
                 {{0, 0, "Zo\xC3\xAB"}},
                 1}));

TEST(html_book, only_the_kept_columns_are_laid_out) {
  TempFolder folder;
  WriteBytes(folder / "export.xls",
             Table("<tr><td>TIN</td><td>Name</td><td>City</td></tr>"
                   "<tr><td>1</td><td>A</td><td>x</td></tr><tr><td></td><td></td><td>y</td></tr>"));
  LoadOptions options;
  // Keeps columns 0 and 1. City, in column 2, is left out of the layout.
  options.columns = 2;
  auto book = OpenLoaded(folder / "export.xls", options);
  ASSERT_TRUE(book);
  // The page has x at this place; it reads as empty because its column was not kept.
  EXPECT_EQ(book->GetSheet(0)->KindOf(1, 2), CellKind::kEmpty);
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 3u);  // the last row holds a cell right of them
}

// ISO-8859-1 is decoded as Windows-1252, as browsers do, so 80 gives the euro sign and not a
// control character. The next two cases need their own code pages: C8 E2 gives two Cyrillic
// letters, and 8A gives S with caron. A charset nobody knows does not fail the page: its lone E9,
// which is not valid UTF-8, comes out as e with acute.
TEST(html_book, declared_charsets_decode_the_page) {
  struct Case {
    std::string charset;
    std::string bytes;
    std::string text;
  };
  for (const Case& c :
       {Case{"ISO-8859-1", "\x80\xE9", "\xE2\x82\xAC\xC3\xA9"},
        Case{"windows-1251", "\xC8\xE2", "\xD0\x98\xD0\xB2"}, Case{"cp1250", "\x8A", "\xC5\xA0"},
        Case{"x-unknown", "\xE9", "\xC3\xA9"}}) {
    const std::string page =
        "<meta http-equiv='Content-Type' content='text/html; charset=" + c.charset +
        "'><table><tr><td>" + c.bytes + "</td></tr></table>";
    // Declared outside the call so that it is still alive while the result is searched.
    std::string decoded;
    // Searching for the text between its cell tags makes sure that nothing stands before or after
    // it, such as a stray byte left undecoded.
    EXPECT_NE(DecodePage(page, decoded).find("<td>" + c.text + "</td>"), std::string::npos)
        << c.charset;
  }
}

// A web system's export of 16 payees, as its server writes it.
std::string Export() {
  // Gives 17 rows: the header in row 0 and vendor i in row i + 1. The numbers added to the TIN run
  // from 10 to 25, so every TIN has the same length.
  std::string page =
      "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Payees</title></head>\n"
      "<body>\n<h1>Vendors</h1>\n<table border=\"1\">\n<tr><th>TIN</th><th>Name</th></tr>\n";
  for (int i = 0; i < 16; ++i) {
    page += "<tr><td>10-100000" + std::to_string(10 + i) + "</td><td>VENDOR NUMBER " +
            std::to_string(i) + "</td></tr>\n";
  }
  return page + "</table>\n<p>16 vendors</p>\n</body>\n</html>\n";
}

// A page cut short, as a download that stopped half-way leaves it, ends inside
// its table: the parser would close the table and read the rows before the
// cut as if they were all. It is refused; cut after its table, nothing of the
// table is lost, and a page that closes its document but not its table (as
// sloppy exports do) is whole.
TEST(html_book, a_page_cut_inside_its_table_is_refused_as_truncated) {
  TempFolder folder;
  const std::string page = Export();
  WriteBytes(folder / "whole.xls", page);
  auto book = OpenLoaded(folder / "whole.xls");
  ASSERT_TRUE(book);
  // The baseline for the cuts below: one header and 16 vendors.
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 17u);
  // Offsets of the table's start tag and end tag in the whole page. They decide which outcome each
  // cut must have.
  const std::size_t table = page.find("<table"), end = page.find("</table>");
  for (int twentieths = 1; twentieths < 20; ++twentieths) {
    // Multiplies before dividing, so the cut is a true twentieth rounded down. The page has 1,071
    // bytes, which puts the first cut at 53 and the second at 107.
    const std::size_t cut = page.size() * twentieths / 20;
    WriteBytes(folder / "cut.xls", page.substr(0, cut));
    // The tag's name must have arrived in full before there is a table to speak of. The table
    // starts at offset 104, so the cut at 107 falls inside the name and still counts as a page
    // without a table.
    if (cut < table + std::string("<table").size()) {
      EXPECT_EQ(RefusalOf(folder / "cut.xls"), "the page holds no table") << twentieths;
    } else if (cut <= end) {
      // From here on rows may have been read completely, yet they must not be handed out: the
      // reader of the list could not tell that others are missing.
      EXPECT_EQ(RefusalOf(folder / "cut.xls"), "the page is truncated (it ends inside its table)")
          << twentieths;
    } else {
      book = OpenLoaded(folder / "cut.xls");
      ASSERT_TRUE(book) << twentieths;
      EXPECT_EQ(book->GetSheet(0)->EndRow(), 17u) << twentieths;
    }
  }
  // Cut inside the end tag itself, or inside a table in a cell.
  WriteBytes(folder / "cut.xls", page.substr(0, end + 4));
  // Four bytes of the end tag have arrived, which does not close the table.
  EXPECT_EQ(RefusalOf(folder / "cut.xls"), "the page is truncated (it ends inside its table)");
  WriteBytes(folder / "nested.xls",
             "<table><tr><td><table><tr><td>inner</td></tr></table></td></tr><tr><td>1");
  // The inner table is closed and the outer one is not, so an end tag somewhere in the page is no
  // proof that the first table is complete.
  EXPECT_EQ(RefusalOf(folder / "nested.xls"), "the page is truncated (it ends inside its table)");

  std::string unclosed = page;
  // Removes just the end tag. The ends of body and html still follow, and they show that the page
  // arrived to its end.
  unclosed.erase(end, std::string("</table>").size());
  WriteBytes(folder / "unclosed.xls", unclosed);
  book = OpenLoaded(folder / "unclosed.xls");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 17u);
}

// A stray NUL byte does not make a page binary data: its markup says what it
// is, and a browser shows the NUL as nothing.
TEST(html_book, a_page_with_a_nul_byte_is_read_as_a_page) {
  TempFolder folder;
  std::string page = Export();
  // The offset of 6 puts the NUL right after the word VENDOR. The search text occurs once, as the
  // vendor numbers stop at 15.
  page.insert(page.find("VENDOR NUMBER 3") + 6, 1, '\0');
  WriteBytes(folder / "export.xls", page);
  auto book = OpenLoaded(folder / "export.xls");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 17u);
  // Vendor 3 stands in row 4 because of the header. The NUL is gone from its text, and the space
  // after it remains.
  EXPECT_EQ(book->GetSheet(0)->ReadText(4, 1), "VENDOR NUMBER 3");
}

// Hostile pages are refused with a reason, within bounded time and memory.
TEST(html_book, hostile_pages_are_refused) {
  TempFolder folder;
  std::string deep;
  // Far deeper than the 256 levels allowed, with the table at the very bottom. The end tags after
  // it match no open element, adding a long run of faults to the depth.
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  deep += "<table><tr><td>1</td></tr></table>";
  for (int i = 0; i < 100000; ++i) deep += "</i>";
  WriteBytes(folder / "deep.xls", deep);
  EXPECT_EQ(RefusalOf(folder / "deep.xls"),
            "the page is damaged (its elements nest more than 256 deep)");

  // All 5,000 attributes sit on one cell and have different names, a0 to a4999, so they cannot be
  // merged as duplicates.
  std::string attributes = "<table><tr><td";
  for (int i = 0; i < 5000; ++i) attributes += " a" + std::to_string(i);
  WriteBytes(folder / "attributes.xls", attributes + ">1</td></tr></table>");
  EXPECT_EQ(RefusalOf(folder / "attributes.xls"),
            "the page is damaged (tags of too many attributes)");

  std::string faults = "<table><tr><td>1</td></tr>";
  // One stray end tag more than the million allowed. They stand inside the table, after a good
  // row, so having read a row already does not spare the page.
  for (int i = 0; i < 1000001; ++i) faults += "</i>";
  WriteBytes(folder / "faults.xls", faults + "</table>");
  EXPECT_EQ(RefusalOf(folder / "faults.xls"),
            "the page is damaged (more than 1,000,000 faults in its markup)");

  std::string rows = "<table>";
  // The cells hold 2,000 times 10 bytes, 20,000 in all, twice the limit set below. Each text is
  // short, so it is their sum that is refused.
  for (int i = 0; i < 2000; ++i) rows += "<tr><td>1234567890</td></tr>";
  WriteBytes(folder / "wide.xls", rows + "</table>");
  LoadOptions options;
  options.max_text_bytes = 10000;
  EXPECT_EQ(RefusalOf(folder / "wide.xls", options),
            "the page is too large (its table's texts pass 10,000 bytes)");
}

}  // namespace
}  // namespace kestrin::sheets
