/*
 * Opens OpenDocument spreadsheets and checks the values, kinds and row counts they yield, or the
 * exact reason for which they are refused. Two tests read fixtures from LibreOffice; most others
 * build a package in memory, with Text and FormulaCell making cells, MinimalOds wrapping the rows
 * in a document and Ods writing it to the test's folder. OpenLoaded then gives a book to query,
 * and RefusalOf gives the sentence of a failure. Much of the file concerns repeat counts, where a
 * few bytes of XML stand for millions of rows or cells and the limits have to hold without laying
 * them out.
 */
#include "sheets/ods/ods_book.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/book_opening.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::OpenLoaded;
using testing::ReadBytes;
using testing::RefusalOf;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteZip;

// The smallest .ods package whose first table holds `rows_xml`.
testing::Parts MinimalOds(const std::string& rows_xml) {
  // The rows go in unescaped, so callers pass finished XML. The second table holds a text of its
  // own, so a reader that took the wrong table or ran on into the next one would show it as a
  // wrong cell or an extra row.
  return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
          {"content.xml",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
           "<office:body><office:spreadsheet><table:table table:name=\"S\">" +
               rows_xml +
               "</table:table><table:table table:name=\"T\"><table:table-row><table:table-cell "
               "office:value-type=\"string\"><text:p>Not First</text:p></table:table-cell>"
               "</table:table-row></table:table></office:spreadsheet></office:body>"
               "</office:document-content>"}};
}

// Writes under the same name at each call, so a second call in one folder replaces the first
// package. Finish with one book before building the next, or use another folder.
std::string Ods(const TempFolder& folder, const std::string& rows_xml) {
  WriteZip(folder / "list.ods", MinimalOds(rows_xml));
  return folder / "list.ods";
}

// Makes a string cell. The paragraphs are XML and must bring their own text:p elements; the
// attributes are pasted straight after the value type and so must start with a space.
std::string Text(const std::string& paragraphs, const std::string& attributes = "") {
  return "<table:table-cell office:value-type=\"string\"" + attributes + ">" + paragraphs +
         "</table:table-cell>";
}

TEST(ods_book, cells_of_every_value_type_from_libreoffice) {
  auto book = OpenLoaded(FixturePath("sheets/ods-cells.ods"));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  ASSERT_NE(sheet, nullptr);
  // One more than row 10, the last one checked below.
  EXPECT_EQ(sheet->EndRow(), 11u);
  EXPECT_EQ(sheet->ReadText(0, 0), "TIN");
  EXPECT_EQ(sheet->ReadNumber(1, 0), 12345678);  // float
  // A plain float must not pass for a date, as dates too are read through ReadNumber and only
  // IsDate tells them apart.
  EXPECT_FALSE(sheet->IsDate(1, 0));
  EXPECT_EQ(sheet->ReadNumber(2, 0), 0.25);          // percentage: the value, not "25.00%"
  EXPECT_EQ(sheet->ReadNumber(3, 0), 101010101.75);  // currency: not "$101,010,101.75"
  EXPECT_TRUE(sheet->IsDate(4, 0));
  // Dates come out as Excel day serials: 1 January 2024 is 45292, and 5 March is 31 + 29 + 4 = 64
  // days later.
  EXPECT_EQ(sheet->ReadNumber(4, 0), 45356);  // 2024-03-05
  EXPECT_TRUE(sheet->IsDate(5, 0));
  // The time of day is the fraction of a day: 18:30 is 18.5 / 24, about 0.77. That has no exact
  // binary form, hence the comparison with a tolerance.
  EXPECT_DOUBLE_EQ(sheet->ReadNumber(5, 0), 45651 + 18.5 / 24);  // 2024-12-25T18:30
  EXPECT_TRUE(sheet->IsDate(6, 0));
  // A duration is counted in days as well, 36 / 24, and is marked as a date like the others.
  EXPECT_DOUBLE_EQ(sheet->ReadNumber(6, 0), 1.5);  // PT36H: a day and a half
  EXPECT_EQ(sheet->ReadText(7, 0), "12-3456789");
  EXPECT_EQ(sheet->ReadText(7, 1), " Acme  SupplyCo");          // <text:s/>, a space and <text:s/>
  EXPECT_EQ(sheet->ReadText(8, 1), "First Line\nSecondThird");  // paragraphs joined by LF
  EXPECT_EQ(sheet->KindOf(9, 0), CellKind::kBoolean);
  EXPECT_EQ(sheet->ReadText(9, 1), "Boolean With Span");
  EXPECT_EQ(sheet->ReadText(10, 1), "Zo\xC3\xAB Caf\xC3\xA9");  // the comment is no content
  // Asking for a sheet beyond the first gives null.
  EXPECT_EQ(book->GetSheet(1), nullptr);
}

TEST(ods_book, repeated_rows_and_cells_from_libreoffice) {
  // Every row repeats empty styled cells to column 1024, and the last row
  // repeats to the sheet's 1,048,576th row: none of that is a row.
  auto book = OpenLoaded(FixturePath("sheets/ods-repeats.ods"));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  // The last row with a value is row 5; the styled but empty cells below it do not count.
  EXPECT_EQ(sheet->EndRow(), 6u);
  // Both repeats are checked cell by cell: rows 1 and 2 and columns 0 to 2 hold the same text, and
  // the repeat must stop before column 3.
  for (std::uint32_t row : {1u, 2u}) {
    for (std::uint32_t column : {0u, 1u, 2u}) {
      EXPECT_EQ(sheet->ReadText(row, column), "101010101") << row << "," << column;
    }
    EXPECT_EQ(sheet->KindOf(row, 3), CellKind::kEmpty);
  }
  // An empty row between filled ones keeps its place; were it dropped, the number below would not
  // be found in row 5.
  EXPECT_EQ(sheet->KindOf(3, 0), CellKind::kEmpty);
  EXPECT_EQ(sheet->ReadNumber(5, 0), 202020202);
}

// Rows to place in a sheet, the expected EndRow and the text cells to look up. Places not listed
// go unchecked, so end_row is what catches rows that should not be there.
struct CellsCase {
  const char* what;
  std::string rows_xml;
  std::uint32_t end_row;
  // (row, column, text) of text cells expected
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::string>> texts;
};

void PrintTo(const CellsCase& c, std::ostream* out) { *out << c.what; }

class OdsCellsTest : public ::testing::TestWithParam<CellsCase> {};

TEST_P(OdsCellsTest, reads_the_texts) {
  TempFolder folder;
  auto book = OpenLoaded(Ods(folder, GetParam().rows_xml));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  EXPECT_EQ(sheet->EndRow(), GetParam().end_row);
  for (const auto& [row, column, text] : GetParam().texts) {
    // The kind is checked along with the text so that a number or boolean that merely reads alike
    // cannot pass.
    EXPECT_EQ(sheet->KindOf(row, column), CellKind::kText) << row << "," << column;
    EXPECT_EQ(sheet->ReadText(row, column), text) << row << "," << column;
  }
}

// In the first case the blanks around a fold to single spaces, and the one after b joins the three
// counted ones to make four. The space before e survives because it follows a line break, not
// other blanks, while those at the end are dropped. In the repeat case x fills columns 0 and 1,
// the empty cell takes column 2 and y lands in column 3, for rows 0 to 2; z is then in row 3 and
// EndRow is 4. In the last case 1 + 1,048,575 rows are described, yet only the first counts.
INSTANTIATE_TEST_SUITE_P(
    ods_book, OdsCellsTest,
    ::testing::Values(
        CellsCase{
            "spaces, tabs and line breaks written as elements",
            "<table:table-row>" +
                Text("<text:p>  a \n\t b <text:s text:c=\"3\"/>c<text:tab/>d<text:line-break/>"
                     "<text:span> e </text:span> </text:p>") +
                "</table:table-row>",
            1,
            {{0, 0, "a b    c\td\n e"}}},
        CellsCase{"paragraphs joined by a line feed, empty ones kept",
                  "<table:table-row>" + Text("<text:p>a</text:p><text:p/><text:p> b </text:p>") +
                      "</table:table-row>",
                  1,
                  {{0, 0, "a\n\nb"}}},
        CellsCase{"a string value given as an attribute",
                  "<table:table-row>" +
                      Text("<text:p>shown</text:p>", " office:string-value=\"stored\"") +
                      "</table:table-row>",
                  1,
                  {{0, 0, "stored"}}},
        CellsCase{"a row repeated with its cells, a cell repeated across columns",
                  "<table:table-row table:number-rows-repeated=\"3\">" +
                      Text("<text:p>x</text:p>", " table:number-columns-repeated=\"2\"") +
                      "<table:table-cell/>" + Text("<text:p>y</text:p>") +
                      "</table:table-row><table:table-row>" + Text("<text:p>z</text:p>") +
                      "</table:table-row>",
                  4,
                  {{0, 0, "x"}, {0, 1, "x"}, {0, 3, "y"}, {2, 1, "x"}, {2, 3, "y"}, {3, 0, "z"}}},
        CellsCase{"rows in header and group elements, covered cells counted",
                  "<table:table-header-rows><table:table-row>" + Text("<text:p>h</text:p>") +
                      "</table:table-row></table:table-header-rows><table:table-row-group>"
                      "<table:table-row><table:covered-table-cell/>" +
                      Text("<text:p>g</text:p>") + "</table:table-row></table:table-row-group>",
                  2,
                  {{0, 0, "h"}, {1, 1, "g"}}},
        CellsCase{"a million empty rows of 16,384 cells cost nothing and are no rows",
                  "<table:table-row>" + Text("<text:p>a</text:p>") +
                      "</table:table-row><table:table-row table:number-rows-repeated=\"1048575\">"
                      "<table:table-cell table:number-columns-repeated=\"16384\"/>"
                      "</table:table-row>",
                  1,
                  {{0, 0, "a"}}}));

// Cells as Excel and LibreOffice show them, whatever the file keeps.
struct KindCase {
  const char* what;
  std::string cell_xml;
  CellKind kind;
  // Compared only when kind is kNumber.
  double number = 0;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.what; }

class OdsKindTest : public ::testing::TestWithParam<KindCase> {};

// Row 0 is a plain header, the cell under test goes to the start of row 1 and a text cell follows
// it. That neighbour gives away a cell that took no column or more than one.
TEST_P(OdsKindTest, shows_what_a_spreadsheet_shows) {
  TempFolder folder;
  auto book =
      OpenLoaded(Ods(folder, "<table:table-row>" + Text("<text:p>TIN</text:p>") +
                                 "</table:table-row><table:table-row>" + GetParam().cell_xml +
                                 Text("<text:p>after</text:p>") + "</table:table-row>"));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  EXPECT_EQ(sheet->KindOf(1, 0), GetParam().kind);
  // A boolean's number is left unchecked; for these cells the kind is the point.
  if (GetParam().kind == CellKind::kNumber) {
    EXPECT_EQ(sheet->ReadNumber(1, 0), GetParam().number);
  }
  EXPECT_EQ(sheet->ReadText(1, 1), "after");  // the cell took its one column
}

// Makes a formula cell whose standard type is float in each case. What varies is the formula, the
// stored value, the text shown and LibreOffice's own type, so any boolean must be recognised from
// those.
std::string FormulaCell(const std::string& formula, const std::string& value,
                        const std::string& shown, const std::string& calc_type = "float") {
  return "<table:table-cell table:formula=\"" + formula +
         "\" office:value-type=\"float\" office:value=\"" + value + "\" calcext:value-type=\"" +
         calc_type + "\"><text:p>" + shown + "</text:p></table:table-cell>";
}

// A float becomes a boolean in two ways here. Either it has a formula, a value of 1 or 0 and a
// shown text that is a word for true or false, or LibreOffice's own type says boolean, even when
// the text shown is 0. Take the formula away and a 1 shown as TRUE stays a number; show 1 in place
// of a word and it stays a number too. A standard type of boolean wins over LibreOffice's float. A
// covered cell is empty whatever value it stores, yet still takes up its column.
INSTANTIATE_TEST_SUITE_P(
    ods_book, OdsKindTest,
    ::testing::Values(
        KindCase{"TRUE saved as a formula of 1, as LibreOffice and Google Sheets save it",
                 FormulaCell("of:=TRUE()", "1", "TRUE"), CellKind::kBoolean},
        KindCase{"FALSE shown in another language", FormulaCell("of:=FALSE()", "0", "FALSCH"),
                 CellKind::kBoolean},
        KindCase{"a comparison's result shown as TRUE", FormulaCell("of:=[.B1]=1", "1", "True"),
                 CellKind::kBoolean},
        KindCase{"a formula's 1 shown as a number", FormulaCell("of:=2-1", "1", "1"),
                 CellKind::kNumber, 1},
        KindCase{"a 1 without a formula, whatever it shows",
                 "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>TRUE"
                 "</text:p></table:table-cell>",
                 CellKind::kNumber, 1},
        KindCase{"a float that LibreOffice's own type calls a boolean",
                 FormulaCell("of:=AND([.B1];1)", "0", "0", "boolean"), CellKind::kBoolean},
        KindCase{"a boolean typed so, whatever LibreOffice's own type says",
                 "<table:table-cell table:formula=\"of:=1=1\" office:value-type=\"boolean\" "
                 "office:boolean-value=\"true\" office:value=\"1\" calcext:value-type=\"float\">"
                 "<text:p>TRUE</text:p></table:table-cell>",
                 CellKind::kBoolean},
        KindCase{"a cell hidden under a merged cell",
                 "<table:covered-table-cell office:value-type=\"string\"><text:p>hidden</text:p>"
                 "</table:covered-table-cell>",
                 CellKind::kEmpty},
        KindCase{"a number hidden under a merged cell",
                 "<table:covered-table-cell office:value-type=\"float\" office:value=\"7\" "
                 "office:string-value=\"7\"/>",
                 CellKind::kEmpty}));

TEST(ods_book, a_covered_cell_alone_adds_no_row) {
  TempFolder folder;
  auto book = OpenLoaded(
      Ods(folder, "<table:table-row>" +
                      Text("<text:p>a2</text:p>", " table:number-rows-spanned=\"2\"") +
                      "</table:table-row><table:table-row><table:covered-table-cell "
                      "office:value-type=\"string\"><text:p>a3</text:p></table:covered-table-cell>"
                      "</table:table-row>"));
  ASSERT_TRUE(book);
  // The second row has only the covered cell, whose stored text a spreadsheet does not show, so
  // the sheet ends after row 0.
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 1u);
}

TEST(ods_book, a_filled_row_repeated_to_the_last_row_keeps_only_the_kept_columns) {
  TempFolder folder;
  const std::string path =
      Ods(folder, "<table:table-row table:number-rows-repeated=\"1048576\">" +
                      Text("<text:p>x</text:p>", " table:number-columns-repeated=\"16384\"") +
                      "</table:table-row><table:table-row>" +
                      Text("<text:p>past the end</text:p>") + "</table:table-row>");
  LoadOptions two_columns;
  // With two columns kept, the repeated row stands for 1,048,576 times 2, or 2,097,152 cells, well
  // below the limit of 16,777,216. The column repeat must therefore be cut to the kept columns
  // before the cells are counted.
  two_columns.columns = 2;
  auto book = OpenLoaded(path, two_columns);
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  // Row and column numbers start at 0, so this is the last repeated row and the last kept column.
  EXPECT_EQ(sheet->ReadText(kMaxRows - 1, 1), "x");
  EXPECT_EQ(sheet->KindOf(kMaxRows - 1, 2), CellKind::kEmpty);
  // The row after Excel's last is read, as LibreOffice's larger sheets hold it.
  EXPECT_EQ(sheet->EndRow(), kMaxRows + 1);
  EXPECT_EQ(sheet->ReadText(kMaxRows, 0), "past the end");
  // Laid out whole, the same sheet would be 17 billion cells.
  EXPECT_EQ(RefusalOf(path),
            "the workbook is too large (its repeated cells stand for more than 16,777,216 cells)");
}

// Rows past Excel's last are payees like any other; past LibreOffice's
// largest sheet none is dropped in silence either.
TEST(ods_book, rows_past_the_last_of_a_sheet_are_read_or_refused_never_cut) {
  TempFolder folder;
  // Two cells, so the 1,100,000 repeats below come to 2,200,000 cells and stay within the limit on
  // repeated cells; what is tested is the number of rows.
  const std::string payee = Text("<text:p>12-3456789</text:p>") + Text("<text:p>ACME</text:p>");
  auto book = OpenLoaded(Ods(folder, "<table:table-row table:number-rows-repeated=\"1100000\">" +
                                         payee + "</table:table-row><table:table-row>" +
                                         Text("<text:p>LAST</text:p>") + "</table:table-row>"));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  // The repeated rows take 0 to 1,099,999, which leaves index 1,100,000 for the last one.
  EXPECT_EQ(sheet->EndRow(), 1100001u);
  EXPECT_EQ(sheet->ReadText(1099999, 1), "ACME");
  EXPECT_EQ(sheet->ReadText(1100000, 0), "LAST");

  // Empty rows cost nothing, so the end of the largest sheet is reached at once.
  const std::string to_the_end =
      "<table:table-row table:number-rows-repeated=\"" + std::to_string(kMaxOdsRows - 1) +
      "\"><table:table-cell/></table:table-row><table:table-row>" + payee + "</table:table-row>";
  book = OpenLoaded(Ods(folder, to_the_end));
  ASSERT_TRUE(book);
  // The empty rows fill all places but one, and the payee takes the last row the sheet may have.
  // Reaching the limit exactly is allowed.
  EXPECT_EQ(book->GetSheet(0)->EndRow(), kMaxOdsRows);
  // One filled row more passes the limit. It is refused outright, since leaving it out would lose
  // a payee without a word.
  EXPECT_EQ(RefusalOf(Ods(folder, to_the_end + "<table:table-row>" + payee + "</table:table-row>")),
            "the sheet has more than 16,777,216 rows");
  // This count is beyond what 32 bits can hold, so it has to be read and compared without wrapping
  // round. The reason given is the number of rows, although the repeated cells would pass their
  // own limit as well.
  EXPECT_EQ(RefusalOf(Ods(folder, "<table:table-row table:number-rows-repeated=\"99999999999\">" +
                                      payee + "</table:table-row>")),
            "the sheet has more than 16,777,216 rows");
}

// The file is made by a function and not stored as a path, because the folder it goes into exists
// only while the test runs. The function writes the file there and returns its path. A case
// without options is opened with the defaults.
struct BadOdsCase {
  const char* what;
  std::function<std::string(const TempFolder&)> make;
  const char* reason;
  LoadOptions options = {};
};

void PrintTo(const BadOdsCase& c, std::ostream* out) { *out << c.what; }

class BadOdsTest : public ::testing::TestWithParam<BadOdsCase> {};

// The whole sentence is compared, so a change of wording in the reader has to be made here as
// well.
TEST_P(BadOdsTest, is_refused_with_its_reason) {
  TempFolder folder;
  EXPECT_EQ(RefusalOf(GetParam().make(folder), GetParam().options), GetParam().reason);
}

// Copies a fixture into the test's folder under a new name and leaves the original as it was.
std::string Copy(const TempFolder& folder, const char* fixture, const char* name) {
  WriteBytes(folder / name, ReadBytes(FixturePath(fixture)));
  return folder / name;
}

// Lowers the limit on the texts' total, so that a small file can pass it.
LoadOptions SmallTexts(std::uint64_t bytes) {
  LoadOptions options;
  options.max_text_bytes = bytes;
  return options;
}

// Lowers the limit on one unpacked part. With 200,000, a run of 300,000 spaces is enough to pass
// it, though it packs down to very little in the zip.
LoadOptions SmallParts(std::uint64_t bytes) {
  LoadOptions options;
  options.max_part_bytes = bytes;
  return options;
}

// The order of the checks shows in the reasons: a package must be recognised before its content is
// judged, and limits on size are reported as such and not as damage. The cases that write
// content.xml by hand leave out the mimetype part and still get as far as their own reason, so a
// missing mimetype alone is not refused.
INSTANTIATE_TEST_SUITE_P(
    ods_book, BadOdsTest,
    ::testing::Values(
        BadOdsCase{"encrypted by LibreOffice",
                   [](const TempFolder& f) { return Copy(f, "sheets/encrypted.ods", "e.ods"); },
                   "the workbook is encrypted (password protected)"},
        BadOdsCase{"truncated",
                   [](const TempFolder& f) {
                     // Half of the bytes: a zip keeps its directory at the end, so the list of
                     // parts is lost with the second half.
                     const std::string bytes = ReadBytes(FixturePath("sheets/libreoffice.ods"));
                     WriteBytes(f / "t.ods", bytes.substr(0, bytes.size() / 2));
                     return f / "t.ods";
                   },
                   "the workbook is damaged or truncated"},
        BadOdsCase{"a text document renamed .ods",
                   [](const TempFolder& f) {
                     // The content part is there but is no spreadsheet. The reason names the kind
                     // of document, so the mimetype is what decides.
                     WriteZip(f / "d.ods", {{"mimetype", "application/vnd.oasis.opendocument.text"},
                                            {"content.xml", "<x/>"}});
                     return f / "d.ods";
                   },
                   "not an .ods workbook (it is another kind of document)"},
        BadOdsCase{"a zip without content",
                   [](const TempFolder& f) {
                     // With neither a mimetype nor a content part, the missing content is what
                     // gets reported.
                     WriteZip(f / "z.ods", {{"readme.txt", "hello"}});
                     return f / "z.ods";
                   },
                   "not an .ods workbook (no content part)"},
        BadOdsCase{"no table",
                   [](const TempFolder& f) {
                     // Well-formed content without a table, so the refusal is about the missing
                     // sheet and not about damage.
                     WriteZip(f / "n.ods", {{"content.xml", "<office:document-content/>"}});
                     return f / "n.ods";
                   },
                   "the workbook has no sheet"},
        BadOdsCase{"entity expansion",
                   [](const TempFolder& f) {
                     // Fully expanded, the entity would come to just 21 characters, too few to
                     // reach any size limit. The declaration itself is the reason for refusal,
                     // whatever it would grow to.
                     WriteZip(f / "l.ods",
                              {{"content.xml",
                                "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                                "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>"
                                "<table><table-row><table-cell><p>&lol2;</p></table-cell>"
                                "</table-row></table>"}});
                     return f / "l.ods";
                   },
                   "part \"content.xml\" declares an entity, which workbooks never do"},
        BadOdsCase{"content expanding past the bound",
                   [](const TempFolder& f) { return Ods(f, std::string(300000, ' ')); },
                   "part \"content.xml\" expands to over 200,000 bytes (a zip bomb?)",
                   SmallParts(200000)},
        BadOdsCase{"spaces counted past the bound of a cell",
                   [](const TempFolder& f) {
                     // A few bytes that ask for four billion spaces. The count has to be held
                     // against the cell's limit before any are written out; it also passes the
                     // largest signed 32-bit number.
                     return Ods(f, "<table:table-row>" +
                                       Text("<text:p><text:s text:c=\"4000000000\"/></text:p>") +
                                       "</table:table-row>");
                   },
                   "cell A1 holds more than 32,767 characters (the most a cell may hold)"},
        BadOdsCase{"spaces counted past the bound of the texts",
                   [](const TempFolder& f) {
                     std::string cells;
                     // Each cell's 30,000 spaces stay below the 32,767 a cell may hold, but 40
                     // cells make 1,200,000 bytes against a limit of 1,048,576. The 35th cell
                     // passes it, with 1,050,000, so the texts must be added up across cells.
                     for (int i = 0; i < 40; ++i) {
                       cells += Text("<text:p><text:s text:c=\"30000\"/></text:p>");
                     }
                     return Ods(f, "<table:table-row>" + cells + "</table:table-row>");
                   },
                   "the workbook is too large (its texts pass 1 MiB)", SmallTexts(1 << 20)},
        BadOdsCase{"damaged XML",
                   [](const TempFolder& f) {
                     // The row is still open when the table's end tag comes. The parser's own
                     // words appear in the reason, together with the part they concern.
                     WriteZip(f / "b.ods", {{"content.xml", "<table><table-row></table>"}});
                     return f / "b.ods";
                   },
                   "the workbook is damaged (part \"content.xml\": mismatched tag)"}));

}  // namespace
}  // namespace kestrin::sheets
