/*
 * Turns payee lists kept as .xlsx, .xls, .ods and .csv into rows of type, TIN, name and account,
 * and checks them byte for byte against expected text. The first tests load a list straight into
 * PayeeRows; the run tests send a file in a temporary folder through the whole preparation and
 * compare the messages, the report and the upload it leaves there. The last tests read .csv bytes
 * twice, streamed and as a whole sheet, and hold the two results against each other. Most checks
 * are tables of cases, each with its own struct, printer and parameterized test.
 */
#include "prepare/sheet_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <variant>

#include "common/system/path_parts.h"
#include "common/text/utf8.h"
#include "golden_report.h"
#include "payee_rows_for_tests.h"
#include "prepare/outputs_in_memory.h"
#include "prepare/preparation_run.h"
#include "prepare/prepared_files.h"
#include "sheets/csv/csv_book.h"
#include "support/book_opening.h"
#include "support/error_texts.h"
#include "support/recording_sink.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin {
namespace {

using testing::FixturePath;
using testing::ReadBytes;
using testing::RecordingSink;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// The sheet list at `path`, opened once and read by what it holds, as a run
// reads a workbook.
std::variant<SheetListReading, Failure> LoadSheetList(const std::string& path, PayeeRows& rows) {
  // Open's failure is returned as it comes, while a failure to identify the content or to choose a
  // reader goes through OfFile with the verb "read" and the path. The same InputFile then serves
  // both identification and loading, so the file is opened by its name once.
  auto opened = InputFile::Open(path, RealFileSystem());
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  const InputFile& file = *std::get<std::unique_ptr<InputFile>>(opened);
  auto content = sheets::IdentifyContent(file);
  if (auto* failure = std::get_if<Failure>(&content)) return OfFile(*failure, "read", path);
  const sheets::FileContent& told = std::get<sheets::FileContent>(content);
  // The reader is chosen from what the bytes were told to be together with the name's lower-cased
  // extension, which is why tests that copy a fixture take care to keep its extension.
  auto reader =
      sheets::ReaderFor(told, testing::NamedContent(path), testing::LowerExtensionOf(path));
  if (auto* failure = std::get_if<Failure>(&reader)) return OfFile(*failure, "read", path);
  // This is the overload that takes an open file; the two-argument helper here only prepares its
  // arguments and hands on its result, reading or failure, unchanged.
  return LoadSheetList(file, told, std::get<sheets::BookReader>(reader), 0, rows);
}

// Rows as "type|TIN|name", one string each, to compare byte for byte.
Lines RowsOf(const PayeeRows& rows) {
  // Account and sheet line are left out here, so a test that cares about those two uses
  // RowsWithLines or ColumnOf instead.
  Lines lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lines.push_back(std::string(rows.type(i)) + "|" + std::string(rows.tin(i)) + "|" +
                    std::string(rows.name(i)));
  }
  return lines;
}

// What LibreOffice's .xls and .xlsx of the edge-case list hold, row by row.
const Lines kEdgeCaseRows = {
    "3|12345678|Short Number Co",  // a TIN whose leading zero was lost
    "1|123456789|Ein Company",     // 12-3456789, the name trimmed
    "2|123456789|Jane Roe",        // 123-45-6789
    "3|123456789|Spaced Tin",      // " 123 45 6789 "
    "3|3/5/2024|Dated Cell",       // a number formatted as a date
    "3|101010101|Text Formula",    // a formula's cached text
    "3|202020202|Number Formula",  // a formula's cached number
    "3|1234567890|Ten Digits",
    "3|98765432101234|Big Number",  // beyond 32 bits: every digit
    "1|12.7|Negative",              // -12.7: its fraction kept, its hyphen an EIN's
    "3|303030303|Grouped",          // #,##0 is no date
    "3|404040404|Zo\xC3\xAB Caf\xC3\xA9",
    "3||Boolean",
    "3|12/25/2024|Christmas",  // a custom date format with a locale and quoted text
    "3|505050505.99|Decimal",  // quoted text in a number format is no date
};

// One workbook and the rows it must give. The header row is not among the rows: a list's first
// expected entry is its first payee.
struct ListCase {
  const char* fixture;
  Lines rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the fixture's name for a failing
// case; without it the struct would be shown as a dump of its bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.fixture; }

// Holds nothing of its own: it exists to give TEST_P its parameter type, and each case gets a
// fresh instance.
class SheetListTest : public ::testing::TestWithParam<ListCase> {};

// Compares the whole list at once, so a row too many, a row missing or a changed order fails as
// surely as a wrong cell.
TEST_P(SheetListTest, rows_match_the_workbook_byte_for_byte) {
  PayeeRows rows;
  const auto read = LoadSheetList(FixturePath(GetParam().fixture), rows);
  // The streamed text is evaluated only when the assertion fails. That matters, because
  // std::get<Failure> on a successful reading would throw.
  ASSERT_TRUE(std::holds_alternative<SheetListReading>(read)) << Sentence(std::get<Failure>(read));
  EXPECT_EQ(RowsOf(rows), GetParam().rows);
}

// Five of the cases share kEdgeCaseRows: the .xlsx, .xls and .ods of one list, and the two files
// with 1904 dates. Neither the format nor the date system may change a row, so an edit to that
// list must hold for all five. The other cases spell out their own rows, since they hold cells
// that the shared list lacks, such as repeated rows, inline rich text or error cells.
INSTANTIATE_TEST_SUITE_P(
    sheet_list, SheetListTest,
    ::testing::Values(
        ListCase{"sheets/libreoffice.xlsx", kEdgeCaseRows},
        ListCase{"sheets/libreoffice.xls", kEdgeCaseRows},
        ListCase{"sheets/libreoffice.ods", kEdgeCaseRows},
        ListCase{"sheets/ods-cells.ods",
                 {"3|12345678|Float", "3|0.25|Percentage", "3|101010101.75|Currency",
                  "3|3/5/2024|Date", "3|12/25/2024|Date And Time",
                  "3|1/1/1900|Time",  // 36 hours: the serial 1.5, a day of 1900
                  "1|123456789|Acme  SupplyCo", "2|123456789|First Line\nSecondThird",
                  "3||Boolean With Span", "3|404040404|Zo\xC3\xAB Caf\xC3\xA9"}},
        ListCase{
            "sheets/ods-repeats.ods",
            {"3|101010101|101010101", "3|101010101|101010101", "3|202020202|After Empty Rows"}},
        ListCase{"sheets/libreoffice-1904.xlsx", kEdgeCaseRows},
        ListCase{"sheets/libreoffice-1904.xls", kEdgeCaseRows},
        ListCase{"sheets/openpyxl.xlsx",
                 {"3|12345678|Short Number Co", "1|123456789|Ein Company", "2|123456789|Jane Roe",
                  "3|123456789|Spaced Tin", "3|3/5/2024|Dated Cell", "3|1234567890|Ten Digits",
                  "3|101010101|Zo\xC3\xAB Caf\xC3\xA9"}},
        ListCase{"sheets/openpyxl-1904.xlsx",
                 {"3|3/5/2024|Dated 1904", "3|101010101|Plain Number"}},
        ListCase{"sheets/xlsxwriter-inline.xlsx",
                 {"1|123456789|Rich Text Name", "3|101010101|String Formula",
                  "3|202020202|Number Formula", "3|3/5/2024|Dated Cell",
                  "3|1234567890|After Empty Row", "3||Boolean", "3||Error"}},
        ListCase{"sheets/xlsxwriter-1904.xlsx",
                 {"3|3/5/2024|Acme Supply Co", "3|1/2/1904|Elapsed Time", "3|123456789|Spaced"}},
        ListCase{"sheets/absolute-paths.xlsx", {"1|123456789|Absolute Paths"}}));

// Column C is the account number under a header that names it; each row
// keeps the number the spreadsheet shows for it, the header being row 1.
TEST(sheet_list, column_c_is_read_as_account_numbers_under_an_account_header) {
  PayeeRows rows;
  ASSERT_FALSE(
      std::holds_alternative<Failure>(LoadSheetList(FixturePath("sheets/accounts.xlsx"), rows)));
  // The third payee has no account and yields an empty string, not a missing entry, so the column
  // stays in step with the rows. The last account, 26 letters long, is kept whole at this stage.
  EXPECT_EQ(testing::ColumnOf(rows, &PayeeRows::account),
            (Lines{"ACCT-7", "12345", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}));
  // Four payees under a header in row 1 are rows 2 to 5: the line is the sheet's row number,
  // counted from 1, not the index in PayeeRows.
  EXPECT_EQ(testing::RowLines(rows), (std::vector<std::uint32_t>{2, 3, 4, 5}));

  // The counterpart: a third column headed "Notes" is not an account column, so "pays late" must
  // not turn up as an account number.
  TempFolder folder;
  WriteBytes(folder / "notes.csv", "TIN,Name,Notes\n101010101,Acme,pays late\n");
  PayeeRows other;
  ASSERT_FALSE(std::holds_alternative<Failure>(LoadSheetList(folder / "notes.csv", other)));
  EXPECT_EQ(other.account(0), "");
}

// Builds a cell that carries its own text, so the workbook needs no shared strings. The xml:space
// attribute keeps leading and trailing spaces, which the white-space cells of the blank-row test
// depend on. The text goes into the XML unescaped, so it must hold no "<" or "&".
std::string InlineText(const std::string& cell, const std::string& text) {
  return "<c r=\"" + cell + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text +
         "</t></is></c>";
}

// Rows of formatted empty cells (as a sheet formatted down to its last row
// has them) and of white space only are no payees: skipped and counted; the
// rows between keep the numbers the spreadsheet shows.
TEST(sheet_list, blank_rows_are_skipped_counted_and_numbered_as_the_sheet_numbers_them) {
  TempFolder folder;
  // Row 1 is the header and row 2 the first payee; the rows appended below are numbered by hand
  // through their r attributes, which is what the expected line numbers refer to.
  std::string rows_xml = "<row r=\"1\">" + InlineText("A1", "TIN") + InlineText("B1", "Name") +
                         InlineText("C1", "Account") + "</row>" + "<row r=\"2\">" +
                         InlineText("A2", "101010101") + InlineText("B2", "First") + "</row>";
  // Rows 3 to 5 hold cells with a style and no value in the three columns that are read, so a
  // reader that took the mere presence of a cell for content would report three payees too many.
  for (int r = 3; r <= 5; ++r) {
    const std::string n = std::to_string(r);
    rows_xml += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"/><c r=\"B" + n +
                "\" s=\"1\"/><c r=\"C" + n + "\" s=\"1\"/></row>";
  }
  // Row 6 has white space only, row 7 an account and nothing else, row 8 a whole payee. The last
  // row is formatted at both ends, A and XFD of row 1,048,576, the corner of an Excel sheet, so
  // the used area is as large as it can get.
  rows_xml += "<row r=\"6\">" + InlineText("A6", "  ") + InlineText("B6", " \t") + "</row>" +
              "<row r=\"7\">" + InlineText("C7", "ACCT 7") + "</row>" + "<row r=\"8\">" +
              InlineText("A8", "202020202") + InlineText("B8", "Second") + "</row>" +
              "<row r=\"1048576\"><c r=\"A1048576\" s=\"1\"/><c r=\"XFD1048576\" "
              "s=\"1\"/></row>";
  // The cells above use style 1, counted from 0, so the style table needs two formats; with one,
  // their style index would point past its end.
  testing::WriteZip(folder / "payees.xlsx",
                    testing::MinimalXlsx("<sheetData>" + rows_xml + "</sheetData>", "",
                                         "<cellXfs count=\"2\"><xf/><xf/></cellXfs>"));
  PayeeRows rows;
  const auto read = LoadSheetList(folder / "payees.xlsx", rows);
  ASSERT_TRUE(std::holds_alternative<SheetListReading>(read)) << Sentence(std::get<Failure>(read));
  // Row 7 has an account number alone: a row the passes judge.
  EXPECT_EQ(RowsOf(rows), (Lines{"3|101010101|First", "3||", "3|202020202|Second"}));
  // Rows that are skipped leave gaps: the second and third rows kept are 7 and 8, not 3 and 4, so
  // a message about them points where the user finds them.
  EXPECT_EQ(testing::RowLines(rows), (std::vector<std::uint32_t>{2, 7, 8}));
  // Rows 3 to 6 and 9 to 1,048,576.
  EXPECT_EQ(std::get<SheetListReading>(read).blank_rows, 4u + 1048568u);

  WriteBytes(folder / "payees.csv", "TIN,Name\n,\n101010101,Acme\n  ,  \n,,\n202020202,Roe\n");
  PayeeRows from_csv;
  const auto csv = LoadSheetList(folder / "payees.csv", from_csv);
  ASSERT_TRUE(std::holds_alternative<SheetListReading>(csv)) << Sentence(std::get<Failure>(csv));
  EXPECT_EQ(testing::RowLines(from_csv), (std::vector<std::uint32_t>{3, 6}));
  EXPECT_EQ(std::get<SheetListReading>(csv).blank_rows, 3u);
}

// --- Lists as programs export them ------------------------------------------

// Rows as "type|TIN|name|account @line".
Lines RowsWithLines(const PayeeRows& rows) {
  // Adds to the form of RowsOf the two values that depend on the header and on the position in the
  // sheet. An empty account still leaves its bar, as in "Maria Lopez| @4".
  Lines lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lines.push_back(std::string(rows.type(i)) + "|" + std::string(rows.tin(i)) + "|" +
                    std::string(rows.name(i)) + "|" + std::string(rows.account(i)) + " @" +
                    std::to_string(rows.line(i)));
  }
  return lines;
}

// One list stored in three formats, with everything its header should bring about: the rows, the
// lines that describe the columns, the sentence given when a header is not followed, and the
// letter of the TIN column. Empty `described` or `not_followed` means that nothing is said.
struct ExportCase {
  const char* list;  // tests/fixtures/sheets/columns-LIST.{xlsx,ods,csv}
  Lines rows;
  Lines described;           // DescribeColumns
  const char* not_followed;  // DescribeHeaderNotFollowed
  const char* tin_column;
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.list; }

class ExportTest : public ::testing::TestWithParam<ExportCase> {};

// Each list as openpyxl's .xlsx and LibreOffice's .ods and .csv of it: the
// same rows, from the columns its header names, numbered as the sheet shows.
TEST_P(ExportTest, is_read_by_the_columns_its_header_names_in_every_format) {
  // The expected values hold for all three files, so a difference between formats shows up as a
  // failure that names the fixture. The rows are made anew inside the loop; otherwise each format
  // would add to those of the one before.
  for (const char* format : {".xlsx", ".ods", ".csv"}) {
    const std::string fixture = std::string("sheets/columns-") + GetParam().list + format;
    PayeeRows rows;
    const auto read = LoadSheetList(FixturePath(fixture), rows);
    ASSERT_TRUE(std::holds_alternative<SheetListReading>(read))
        << fixture << ": " << Sentence(std::get<Failure>(read));
    // This refers into the variant `read`, so it is valid only while `read` lives, that is, to the
    // end of this turn of the loop.
    const ListColumns& columns = std::get<SheetListReading>(read).columns;
    EXPECT_EQ(RowsWithLines(rows), GetParam().rows) << fixture;
    EXPECT_EQ(DescribeColumns(columns), GetParam().described) << fixture;
    EXPECT_EQ(DescribeHeaderNotFollowed(columns), GetParam().not_followed) << fixture;
    EXPECT_EQ(rows.tin_column(), GetParam().tin_column) << fixture;
  }
}

INSTANTIATE_TEST_SUITE_P(
    sheet_list, ExportTest,
    ::testing::Values(
        ExportCase{
            "vendor-export",
            {"1|123456780|Acme Supply LLC|V-100 @2", "2|412550198|Jane Roe|V-101 @3",
             // A number cell whose leading zero the spreadsheet dropped.
             "3|12345678|Lost Zero Plumbing|V-102 @5", "3|023456789|Northwind Traders|V-103 @6"},
            {"Columns read: TIN from C (Tax ID), name from B (Vendor Name), account from "
             "A (Vendor ID)"},
            "",
            "C"},
        ExportCase{"first-last",
                   {"2|412550198|John Q. Smith|E1 @2", "2|412550199|Maria Garcia|E2 @3",
                    "2|412550200|Nguyen|E3 @4",
                    // A comma in a part is no "LAST, FIRST".
                    "2|412550201|Sam Jones Jr.|E4 @5"},
                   {"Columns read: TIN from E (SSN, type 2), name from C (First Name), D "
                    "(Middle Initial) and B (Last Name), account from A (Employee ID)"},
                   "",
                   "E"},
        ExportCase{"type-column",
                   {"1|123456780|Acme Supply LLC|A-1 @2", "2|412550198|Jane Roe|A-2 @3",
                    "2|912700001|Maria Lopez| @4", "1|223456780|Contoso Ltd| @5",
                    "2|412550201|Sam Lee| @6",
                    // The type column over the hyphens; an empty or unknown type
                    // cell leaves the type to them.
                    "3|123456781|Unknown Kind| @7", "1|123456782|No Type Given| @8",
                    "3|412550202|Vendor Kind| @9"},
                   {"Columns read: TIN from C (TIN), name from A (Payee), type from B (TIN "
                    "Type), account from D (Account Number)"},
                   "",
                   "C"},
        ExportCase{"title-rows",
                   {"1|123456780|Acme Supply LLC|ACCT-1 @5", "2|412550198|Jane Roe| @6"},
                   {"Columns read: TIN from B (Federal ID), name from A (Name), account from C "
                    "(Account)",
                    "Header row: row 4 (rows 1 to 3 above it passed over)"},
                   "",
                   "B"},
        ExportCase{"no-header",
                   {"3|123456780|Acme Supply LLC| @1", "2|412550198|Jane Roe| @2",
                    "1|123456781|Contoso Ltd| @3"},
                   {"No header row: row 1 read as a payee"},
                   "",
                   "A"},
        ExportCase{"unknown-headers",
                   {"3|123456780|Acme Supply LLC| @2", "2|412550198|Jane Roe| @3"},
                   {},
                   "",
                   "A"},
        ExportCase{"two-candidates",
                   {"3|123456780|Acme Supply| @2", "2|412550198|Jane Roe| @3"},
                   {},
                   "Header row not followed: row 1 names two name columns, B (Vendor Name) and "
                   "C (Company); TIN read from A, name from B",
                   "A"}));

// Below the first rows only the columns read are kept; the rows are those a
// sheet holding every column gives.
TEST(sheet_list, a_wide_export_keeps_only_the_columns_it_reads_below_its_first_rows) {
  TempFolder folder;
  std::string csv = "City,Notes,Vendor Name,State,Tax ID,Zip,Vendor ID\n";
  for (int r = 0; r < 30; ++r) {
    const std::string n = std::to_string(100 + r);
    // With n running from 100 to 129 each TIN is a whole nine digits: the last one is 12-3456129,
    // read as 123456129 with type 1 for its hyphen. City, notes, state and zip are there only to
    // be left out.
    csv += "Town " + n + ",note " + n + ",Vendor " + n + ",ST,12-3456" + n + ",99" + n + ",V" + n +
           "\n";
  }
  WriteBytes(folder / "wide.csv", csv);
  PayeeRows rows;
  const auto read = LoadSheetList(folder / "wide.csv", rows);
  ASSERT_TRUE(std::holds_alternative<SheetListReading>(read)) << Sentence(std::get<Failure>(read));
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(RowsWithLines(rows).back(), "1|123456129|Vendor 129|V129 @31");
  // Column indexes count from 0: Vendor Name is 2, Tax ID 4 and Vendor ID 6. They come in the
  // order of the sheet, not in the order of TIN, name and account.
  EXPECT_EQ(std::get<SheetListReading>(read).columns.ColumnsRead(),
            (std::vector<std::uint32_t>{2, 4, 6}));
}

// Spaces around the header and its case make no difference, and more words may follow. The refused
// ones show the limits: "No. of account" has the word but does not begin with it, and
// "Accumulated" and "Acc" only share its first letters.
TEST(sheet_list, an_account_header_begins_with_account_or_acct_in_any_case) {
  for (const char* header : {"Account", "ACCOUNT NUMBER", " account no. ", "Acct", "acct#"}) {
    EXPECT_TRUE(IsAccountHeader(header)) << header;
  }
  for (const char* header : {"", "Name", "Notes", "No. of account", "Accumulated", "Acc"}) {
    EXPECT_FALSE(IsAccountHeader(header)) << header;
  }
}

// A book holding chosen cells, for the text of each kind of cell.
class FakeBook : public sheets::Book {
 public:
  // Sets the date system that ReadCellText must follow and creates the sheet, both in members
  // inherited from Book. Without the emplace, sheet() would dereference an empty optional.
  explicit FakeBook(bool date_1904) : Book(sheets::LoadOptions{}) {
    date_1904_ = date_1904;
    first_sheet_.emplace();
  }
  // The cells come from the test itself, so there are no bytes to read and loading succeeds at
  // once.
  std::optional<kestrin::Failure> Load(const ByteSource&) override { return std::nullopt; }
  // Gives the sheet for writing, so that a case can put its cell in before the text is read.
  sheets::Sheet& sheet() { return *first_sheet_; }
};

// A case fills the cell through a function because a number, a text, a boolean, an error and an
// empty cell are each added by a different call, or by none.
struct CellCase {
  const char* what;
  std::function<void(sheets::Sheet&)> fill;  // fills cell (0, 0)
  bool date_1904;
  const char* text;
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << c.what; }

class CellTextTest : public ::testing::TestWithParam<CellCase> {};

// The order is fixed: fill the sheet, finish it, then read. The book is passed along with the
// sheet since the same number stands for different days under the 1900 and 1904 systems.
TEST_P(CellTextTest, reads_as) {
  FakeBook book(GetParam().date_1904);
  GetParam().fill(book.sheet());
  book.sheet().Finish();
  EXPECT_EQ(ReadCellText(book, book.sheet(), 0, 0), GetParam().text);
}

// Returns the function that adds the number. It captures by value because it is stored in a
// CellCase and called long after this function's parameters are gone.
auto Number(double value, bool is_date = false) {
  return [=](sheets::Sheet& s) { s.AddNumber(0, 0, value, is_date); };
}

// The dates are serial day numbers. 45356 is 3/5/2024 counted from 1900, and 43894, which is 1,462
// less, is the same day counted from 1904; a fraction is the time of day and is dropped. Serial 60
// gives 2/29/1900, a day that never was but that spreadsheets count, and 0 gives day 0 of January.
// A date-formatted number that no day stands for, negative or as large as 1e12, is written as a
// plain number. Booleans and errors give empty text.
INSTANTIATE_TEST_SUITE_P(
    sheet_list, CellTextTest,
    ::testing::Values(
        CellCase{"integer", Number(12345678), false, "12345678"},
        // A fraction is written out, never cut to a TIN's nine digits in silence.
        CellCase{"a fraction written out", Number(263917827.5), false, "263917827.5"},
        CellCase{"as short as reads back", Number(101010101.99), false, "101010101.99"},
        CellCase{"a negative fraction", Number(-12.7), false, "-12.7"},
        CellCase{"a small one", Number(-0.5), false, "-0.5"},
        CellCase{"without an exponent", Number(1.5e-7), false, "0.00000015"},
        CellCase{"negative zero", Number(-0.0), false, "0"},
        CellCase{"32-bit maximum", Number(2147483647), false, "2147483647"},
        CellCase{"just past 32 bits", Number(2147483648.0), false, "2147483648"},
        CellCase{"ten digits", Number(9999999999.0), false, "9999999999"},
        CellCase{"far below 32 bits", Number(-98765432101.0), false, "-98765432101"},
        CellCase{"huge", Number(1e20), false, "100000000000000000000"},
        CellCase{"date", Number(45356, true), false, "3/5/2024"},
        CellCase{"date with a time", Number(45356.75, true), false, "3/5/2024"},
        CellCase{"date in 1904", Number(43894, true), true, "3/5/2024"},
        CellCase{"date no day stands for", Number(1e12, true), false, "1000000000000"},
        // As spreadsheets show a date-formatted number with m/d/yyyy.
        CellCase{"the 1900 leap day", Number(60, true), false, "2/29/1900"},
        CellCase{"a time alone", Number(0.4375, true), false, "1/0/1900"},
        CellCase{"zero", Number(0, true), false, "1/0/1900"},
        CellCase{"elapsed time keeps its whole days", Number(10.632, true), false, "1/10/1900"},
        CellCase{"a time alone in 1904", Number(0.5, true), true, "1/1/1904"},
        CellCase{"a negative date reads as its number", Number(-3.5, true), false, "-3.5"},
        CellCase{"text as it is", [](sheets::Sheet& s) { s.AddText(0, 0, " 12-3456789 "); }, false,
                 " 12-3456789 "},
        CellCase{"boolean", [](sheets::Sheet& s) { s.AddOther(0, 0, sheets::CellKind::kBoolean); },
                 false, ""},
        CellCase{"error", [](sheets::Sheet& s) { s.AddOther(0, 0, sheets::CellKind::kError); },
                 false, ""},
        CellCase{"empty", [](sheets::Sheet&) {}, false, ""}));

// --- Whole runs on spreadsheet lists ---------------------------------------

constexpr CalendarDate kSeventhOfMarch{2024, 3, 7};

// What a run leaves besides its files: the summary it returns and the messages and errors it sent
// to the sink.
struct SheetRun {
  PreparationSummary summary;
  RecordingSink sink;
};

// Runs the whole preparation on one file, with its outputs going beside the list. A refused list
// is no exception here: it shows in the sink's errors, which the caller has to check.
SheetRun Prepare(const std::string& path) {
  SheetRun run;
  PreparationInput input{path, {}, {}};
  // The folder and file name are derived from the path, so the three fields of the input cannot
  // disagree.
  SplitPath(path, &input.folder, &input.file_name);
  PreparationOptions options;
  // Today is fixed because the report begins with the date: 2024-03-07 is printed as 03/07/24, and
  // a real clock would make the report differ from day to day.
  options.today = [] { return kSeventhOfMarch; };
  run.summary = RunPreparation(input, run.sink, options);
  return run;
}

TEST(sheet_list_run, golden_report_and_upload_from_xlsx_xls_and_ods_byte_for_byte) {
  for (const char* name : {"payees.xlsx", "payees.xls", "payees.ods"}) {
    TempFolder folder;
    const std::string list = folder / name;
    // name + 6 steps over the six letters of "payees" and leaves the extension, so "payees.xls" is
    // matched with "sheets/libreoffice.xls". A renamed list must keep a stem of that length.
    const std::string fixture = std::string("sheets/libreoffice") + (name + 6);
    WriteBytes(list, ReadBytes(FixturePath(fixture)));

    const SheetRun run = Prepare(list);

    EXPECT_EQ(run.sink.messages, (Lines{"File is ready."})) << name;
    EXPECT_TRUE(run.sink.errors.empty()) << name;
    const std::string report = ReadBytes(folder / "Potential Errors.txt");
    // One expected report serves the three formats. The list's path goes in as well, since the
    // report names the file under review and the temporary folder differs on each run.
    EXPECT_EQ(report, testing::ExpectedReport("prepare/sheets.expected-report.txt", list, report))
        << name;
    const std::string upload = ReadBytes(folder / "Ready for TIN Match.txt");
    EXPECT_EQ(upload, testing::ExpectedUpload("prepare/sheets.expected-upload.txt", upload))
        << name;
    // The 15 rows are those of kEdgeCaseRows. The blank row is counted apart, in the next check,
    // and is not part of this number.
    EXPECT_EQ(run.summary.rows_read, 15u) << name;
    EXPECT_EQ(run.summary.blank_rows_skipped, 1u) << name;
  }
}

// A list read by its header says so in the report's header block and in the
// summary, and the report's hints name the columns the header named.
TEST(sheet_list_run, a_list_read_by_its_header_says_so_and_points_at_its_columns) {
  TempFolder folder;
  const std::string list = folder / "vendors.xlsx";
  WriteBytes(list, ReadBytes(FixturePath("sheets/columns-vendor-export.xlsx")));

  const SheetRun run = Prepare(list);

  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));
  const std::string columns =
      "Columns read: TIN from C (Tax ID), name from B (Vendor Name), account from A (Vendor ID)";
  const std::string report = ReadBytes(folder / "Potential Errors.txt");
  // The block is compared from the first byte, so the columns line has to stand directly under the
  // file name, with one empty line before the title.
  EXPECT_TRUE(report.starts_with("Today's Date: 03/07/24\r\nFile being reviewed: " + list + "\r\n" +
                                 columns + "\r\n\r\nPotential Errors\r\n"))
      << report;
  EXPECT_NE(report.find("  Line 5 - The spreadsheet may have dropped leading zeros: format column "
                        "C as Text and type the TIN again.\r\n"),
            std::string::npos)
      << report;
  // Three of the four rows are uploaded: the one with eight digits is left out. 023456789 keeps
  // its zero, and the accounts lose their hyphen, V-100 becoming V100.
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
            "1;123456780;Acme Supply LLC;V100\r\n2;412550198;Jane Roe;V101\r\n3;023456789;"
            "Northwind Traders;V103\r\n");
  const Lines summary = SummaryLines(run.summary);
  // Stops the test here if there are fewer than two lines, since the checks below index the first
  // two.
  ASSERT_GE(summary.size(), 2u);
  EXPECT_EQ(summary[0], columns);
  EXPECT_EQ(summary[1], "Rows read: 4");

  // Two name columns: read by position, which the summary says and the
  // report, as for any list read so, does not.
  const std::string other = folder / "two.csv";
  // This second list lies in the same folder, so its run replaces the outputs of the first one.
  // The checks on the first report and upload therefore have to come before it.
  WriteBytes(other, ReadBytes(FixturePath("sheets/columns-two-candidates.csv")));
  const SheetRun by_position = Prepare(other);
  ASSERT_EQ(by_position.sink.messages, (Lines{"File is ready."}));
  // No columns line stands between the file name and the empty line here, unlike in the report of
  // the first list.
  EXPECT_TRUE(ReadBytes(folder / "Potential Errors.txt")
                  .starts_with("Today's Date: 03/07/24\r\nFile being reviewed: " + other +
                               "\r\n\r\nPotential Errors\r\n"));
  EXPECT_EQ(SummaryLines(by_position.summary)[0],
            "Header row not followed: row 1 names two name columns, B (Vendor Name) and C "
            "(Company); TIN read from A, name from B");
}

// In a folder and under a name that are not ASCII, each kind of workbook
// gives the same files: paths stay UTF-8 through every library that opens a
// file by its name (Windows would read a narrow name in its ANSI code page).
TEST(sheet_list_run, lists_in_a_folder_named_in_any_letters_give_the_same_files) {
  for (const char* kind : {".xlsx", ".xls", ".ods"}) {
    TempFolder folder;
    // The folder is made before the list is written into it, and its name holds a space besides
    // the letters beyond ASCII.
    const std::string dir = testing::MakeFolder(folder / "Pr\u00fcfung \u00c4rger");
    const std::string list = JoinPath(dir, std::string("pay\u00e9es") + kind);
    WriteBytes(list, ReadBytes(FixturePath(std::string("sheets/libreoffice") + kind)));

    const SheetRun run = Prepare(list);

    EXPECT_EQ(run.sink.messages, (Lines{"File is ready."})) << kind;
    EXPECT_TRUE(run.sink.errors.empty())
        << kind << ": " << ::testing::PrintToString(run.sink.errors);
    // The expected files are the ones used for a list in a plain folder, so the name of the folder
    // may change nothing in the report but the path it prints.
    const std::string report = ReadBytes(JoinPath(dir, "Potential Errors.txt"));
    EXPECT_EQ(report, testing::ExpectedReport("prepare/sheets.expected-report.txt", list, report))
        << kind;
    const std::string upload = ReadBytes(JoinPath(dir, "Ready for TIN Match.txt"));
    EXPECT_EQ(upload, testing::ExpectedUpload("prepare/sheets.expected-upload.txt", upload))
        << kind;
  }
}

// A name typed on two lines in a cell must not cut its report line in two:
// every line of the report ends with CR LF and holds no other line break.
TEST(sheet_list_run, a_line_break_in_a_cell_stays_inside_its_report_line) {
  TempFolder folder;
  const std::string list = folder / "payees.csv";
  // Two cells hold a break, one a bare LF and one a CR LF, and each must become a single space.
  // Both names must reach the report to be tested, so both rows have TINs that it writes about.
  WriteBytes(list,
             "TIN,NAME\n123456789,\"Line\nBreak\"\n12345,\"Short\r\nName\"\n101010101,Kept\n");

  const SheetRun run = Prepare(list);

  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));
  const std::string report = ReadBytes(folder / "Potential Errors.txt");
  EXPECT_NE(report.find("Name is Line Break.\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Name is Short Name.\r\n"), std::string::npos) << report;
  // Looks for the next CR or LF, requires the pair CR LF to start right there, and goes on two
  // bytes later. A lone LF, a lone CR or an LF before a CR all fail, and so does a CR as the last
  // byte, because the comparison then has one character only.
  for (std::size_t at = report.find_first_of("\r\n"); at != std::string::npos;
       at = report.find_first_of("\r\n", at + 2)) {
    ASSERT_EQ(report.compare(at, 2, "\r\n"), 0) << "a bare line break at byte " << at;
  }
}

// A list as accounting programs export it: quoted fields with commas, quotes
// and a line break, a TIN written in scientific notation, Windows-1252.
TEST(sheet_list_run, golden_report_and_upload_from_csv_byte_for_byte) {
  TempFolder folder;
  const std::string list = folder / "payees.csv";
  // The fixture is copied, not read in place, because the run writes its report and upload into
  // the folder of the list.
  WriteBytes(list, ReadBytes(FixturePath("prepare/payees.csv")));

  const SheetRun run = Prepare(list);

  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_TRUE(run.sink.errors.empty());
  const std::string report = ReadBytes(folder / "Potential Errors.txt");
  EXPECT_EQ(report, testing::ExpectedReport("prepare/csv.expected-report.txt", list, report));
  const std::string upload = ReadBytes(folder / "Ready for TIN Match.txt");
  EXPECT_EQ(upload, testing::ExpectedUpload("prepare/csv.expected-upload.txt", upload));
  // These are payees, not lines of the file: the header is not counted, and a quoted field with a
  // line break spreads one payee over two lines.
  EXPECT_EQ(run.summary.rows_read, 9u);
}

// A workbook or .csv without a payee row is no list: refused, nothing
// written, the earlier outputs kept.
TEST(sheet_list_run, a_list_without_a_row_below_its_header_is_refused) {
  // A case is either a workbook fixture or the bytes of a .csv; `bytes` is ignored when there is a
  // fixture.
  struct Case {
    const char* fixture;  // nullptr: `bytes` as a .csv
    const char* bytes;
    const char* reason;
  };
  const char* const kNoRows = "the list holds no payee rows below its header row";
  // Two reasons are told apart. A header with nothing but blank or comma-only lines under it holds
  // no payee rows, while a file of no bytes is an empty list.
  for (const Case& c :
       {Case{"sheets/header-only.xlsx", "", kNoRows}, Case{"sheets/header-only.xls", "", kNoRows},
        Case{nullptr, "TIN,Name\r\n\r\n", kNoRows},
        Case{nullptr, "TIN,Name\r\n,\r\n , \r\n", kNoRows},
        Case{nullptr, "", "the list is empty"}}) {
    TempFolder folder;
    // The copy takes the extension of its fixture, "sheets/header-only.xls" becoming "payees.xls",
    // because the extension has a part in choosing the reader.
    const std::string list =
        folder / (c.fixture == nullptr ? std::string("payees.csv")
                                       : "payees" + std::string(std::strrchr(c.fixture, '.')));
    WriteBytes(list,
               c.fixture == nullptr ? std::string(c.bytes) : ReadBytes(FixturePath(c.fixture)));
    // Outputs of an earlier run are planted under the very names a successful run would write, so
    // that overwriting or deleting them can be noticed.
    WriteBytes(folder / "Potential Errors.txt", "earlier report");
    WriteBytes(folder / "Ready for TIN Match.txt", "earlier upload");
    // Taken after the list and the earlier outputs are in place and before the run, so any
    // difference later is the run's doing.
    const auto before = folder.Entries();

    const SheetRun run = Prepare(list);

    // These files can be read, so the error says "cannot prepare". The unreadable workbooks
    // further down get "cannot read" instead.
    EXPECT_EQ(run.sink.errors, (Lines{"cannot prepare \"" + list + "\": " + c.reason})) << list;
    EXPECT_TRUE(run.sink.messages.empty());
    EXPECT_EQ(folder.Entries(), before);
    // The bytes are compared as well, since a run that emptied or rewrote the upload would leave a
    // file of the same name.
    EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "earlier upload");
  }
}

// A TIN cell holding a number with a fraction is reported as written and
// its row removed, not cut to its nine whole digits.
TEST(sheet_list_run, a_tin_with_a_fraction_is_reported_as_written_and_removed) {
  TempFolder folder;
  const std::string list = folder / "payees.xlsx";
  // The two TIN cells have a bare value and no type, which makes them numbers in an .xlsx; the
  // names are inline text. Rows 2 and 3 differ only in the fraction.
  testing::WriteZip(list,
                    testing::MinimalXlsx("<sheetData><row r=\"1\">" + InlineText("A1", "TIN") +
                                         "</row><row r=\"2\"><c r=\"A2\"><v>263917827.5</v></c>" +
                                         InlineText("B2", "Fraction") +
                                         "</row><row r=\"3\"><c r=\"A3\"><v>101010101</v></c>" +
                                         InlineText("B3", "Whole") + "</row></sheetData>"));
  const SheetRun run = Prepare(list);
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));
  const std::string report = ReadBytes(folder / "Potential Errors.txt");
  // The TIN is judged as its written text: 263917827.5 has nine digits, a point and one more
  // digit, hence the length of 11. The same row gets a second line for the point, and that one
  // says the record is deleted.
  EXPECT_NE(report.find("  Line 2 - TIN length is 11 (too long). Needs to be 9 digits in length. "
                        "Name is Fraction.\r\n  Line 2 - TIN (263917827.5) contains non-numeric "
                        "characters. Record deleted.\r\n"),
            std::string::npos)
      << report;
  // Only the whole number is left. Its type is 3, as it had no hyphens to tell an EIN from an SSN,
  // and the empty account still has its semicolon.
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "3;101010101;Whole;\r\n");
}

// A function makes the file, because most of these are damaged or built on the spot and need the
// temporary folder that exists only while the test runs.
struct UnreadableCase {
  const char* what;
  std::function<std::string(const TempFolder&)> make;  // returns the list's path
  const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.what; }

class UnreadableWorkbookTest : public ::testing::TestWithParam<UnreadableCase> {};

// The error is compared as a whole, path included, and it must be the only one. The folder is
// listed after `make` has put the bad file there, so the two listings differ only if the run
// itself adds or removes something.
TEST_P(UnreadableWorkbookTest, names_the_file_and_the_reason_and_writes_nothing) {
  TempFolder folder;
  const std::string path = GetParam().make(folder);
  const auto before = folder.Entries();
  const SheetRun run = Prepare(path);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot read \"" + path + "\": " + GetParam().reason}));
  EXPECT_TRUE(run.sink.messages.empty());  // no "File is ready."
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(folder.Entries(), before);
}

// Copies a fixture under the given name and returns the new path, in the form a case's `make` has
// to return.
std::string CopyAs(const TempFolder& folder, const char* fixture, const char* name) {
  WriteBytes(folder / name, ReadBytes(FixturePath(fixture)));
  return folder / name;
}

// The same kind of damage may be refused for different reasons. A 2 GB sparse file named .xlsx or
// .xls is turned away for not being such a workbook, while as a .csv it is turned away for its
// size. Encrypted workbooks of each format must be called encrypted, not damaged, so that the user
// knows what to do.
INSTANTIATE_TEST_SUITE_P(
    sheet_list_run, UnreadableWorkbookTest,
    ::testing::Values(
        UnreadableCase{"missing", [](const TempFolder& f) { return f / "payees.xlsx"; },
                       testing::kNoSuchFile},
        UnreadableCase{"truncated",
                       [](const TempFolder& f) {
                         const std::string bytes =
                             ReadBytes(FixturePath("sheets/libreoffice.xlsx"));
                         // The last 100 bytes go. A zip archive has its directory at the end, so
                         // the start still looks like a workbook while its parts can no longer be
                         // looked up.
                         WriteBytes(f / "payees.xlsx", bytes.substr(0, bytes.size() - 100));
                         return f / "payees.xlsx";
                       },
                       "the workbook is damaged or truncated"},
        UnreadableCase{"random bytes",
                       [](const TempFolder& f) {
                         WriteBytes(f / "payees.xls", testing::NoiseBytes(4096));
                         return f / "payees.xls";
                       },
                       "not an .xls workbook"},
        UnreadableCase{"an empty file named as a workbook",
                       [](const TempFolder& f) {
                         WriteBytes(f / "payees.xlsx", "");
                         return f / "payees.xlsx";
                       },
                       "the file is empty"},
        UnreadableCase{
            "encrypted",
            [](const TempFolder& f) { return CopyAs(f, "sheets/encrypted.xls", "payees.xls"); },
            "the workbook is encrypted (password protected)"},
        UnreadableCase{"zip bomb",
                       [](const TempFolder& f) {
                         testing::WriteZipBombXlsx(f / "payees.xlsx", 0xFFFFFFF0u);
                         return f / "payees.xlsx";
                       },
                       "part \"_rels/.rels\" expands to over 1 GiB (a zip bomb?)"},
        UnreadableCase{"no first sheet",
                       [](const TempFolder& f) {
                         // The sheet's data is there, but the workbook part lists no sheets, so
                         // there is no first sheet to read.
                         testing::WriteZip(
                             f / "payees.xlsx",
                             testing::MinimalXlsx("<sheetData/>", "", "", "<sheets/>"));
                         return f / "payees.xlsx";
                       },
                       "the workbook has no sheet"},
        UnreadableCase{"entity expansion (billion laughs)",
                       [](const TempFolder& f) {
                         testing::WriteEntityExpansionXlsx(f / "payees.xlsx");
                         return f / "payees.xlsx";
                       },
                       "part \"xl/sharedStrings.xml\" declares an entity, which workbooks "
                       "never do"},
        UnreadableCase{"encrypted .xlsx",
                       [](const TempFolder& f) {
                         return CopyAs(f, "sheets/encrypted-agile.xlsx", "payees.xlsx");
                       },
                       "the workbook is encrypted (password protected)"},
        UnreadableCase{"truncated .xls",
                       [](const TempFolder& f) {
                         const std::string bytes = ReadBytes(FixturePath("sheets/libreoffice.xls"));
                         // Half of the file is left, enough to be known as an .xls, so the reason
                         // is damage and not "not an .xls workbook" as for the random bytes.
                         WriteBytes(f / "payees.xls", bytes.substr(0, bytes.size() / 2));
                         return f / "payees.xls";
                       },
                       "the workbook is damaged or truncated"},
        UnreadableCase{
            "2 GB sparse .xlsx",
            [](const TempFolder& f) { return testing::WriteSparseFile(f / "payees.xlsx"); },
            "not an .xlsx workbook"},
        UnreadableCase{
            "encrypted .ods",
            [](const TempFolder& f) { return CopyAs(f, "sheets/encrypted.ods", "payees.ods"); },
            "the workbook is encrypted (password protected)"},
        UnreadableCase{"a .csv quote never closed",
                       [](const TempFolder& f) {
                         WriteBytes(f / "payees.csv", "TIN,Name\r\n1,\"Acme\r\n2,Roe\r\n");
                         return f / "payees.csv";
                       },
                       "the list is damaged (the quote opened on line 2 is never closed)"},
        UnreadableCase{
            "2 GB sparse .csv",
            [](const TempFolder& f) { return testing::WriteSparseFile(f / "payees.csv"); },
            "file too large (over 1 GiB)"},
        UnreadableCase{
            "2 GB sparse .xls",
            [](const TempFolder& f) { return testing::WriteSparseFile(f / "payees.xls"); },
            "not an .xls workbook"}));

// Number cells of 7 and 8 digits get the hint about dropped leading zeros;
// a number of 9 or 6 digits, and text cells, do not.
TEST(sheet_list, number_cells_are_flagged_for_the_lost_zeros_hint) {
  PayeeRows rows;
  ASSERT_FALSE(std::holds_alternative<Failure>(
      LoadSheetList(FixturePath("prepare/number-tins.xlsx"), rows)));
  EXPECT_EQ(testing::ColumnOf(rows, &PayeeRows::tin),
            (Lines{"1234567", "12345678", "123456789", "12345678", "1234567", "123456"}));
  std::vector<bool> number_cells;
  // Collected row by row, since the TIN's text alone cannot show it: 12345678 is here once from a
  // number cell and once from a text cell.
  for (std::size_t i = 0; i < rows.size(); ++i) number_cells.push_back(rows.tin_was_number(i));
  EXPECT_EQ(number_cells, (std::vector<bool>{true, true, true, false, false, true}));

  // No row of this list is fit to upload, so a run writes no report: the
  // report is composed in memory.
  OutputsInMemory files;
  // The rows are moved into the call, so every check on them has to stand above this line.
  PrepareFiles(std::move(rows), "payees.xlsx", "", kSeventhOfMarch, files);
  const std::string& report = files.report_bytes();
  const std::string hint =
      " - The spreadsheet may have dropped leading zeros: format column A as Text and type the "
      "TIN again.\r\n";
  // The spreadsheet's own row numbers: the first payee is row 2.
  EXPECT_NE(report.find("  Line 2" + hint), std::string::npos);
  EXPECT_NE(report.find("  Line 3" + hint), std::string::npos);
  for (const char* line : {"  Line 4", "  Line 5", "  Line 6", "  Line 7"}) {
    EXPECT_EQ(report.find(line + hint), std::string::npos) << line;
  }
}

// An .ods list past Excel's last row is read to its end: every payee is
// checked, the last one named by its own row.
TEST(sheet_list, an_ods_list_past_a_million_rows_is_read_whole) {
  const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>";
  const std::string end = "</text:p></table:table-cell>";
  TempFolder folder;
  // One row element repeated 1,099,999 times makes the list long while the file stays small. With
  // the header before it and one more payee after it that makes 1,100,001 rows, past the 1,048,576
  // of an Excel sheet.
  testing::WriteZip(
      folder / "payees.ods",
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"content.xml",
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table><table:table-row>" +
            cell + "TIN" + end + cell + "Name" + end +
            "</table:table-row><table:table-row table:number-rows-repeated=\"1099999\">" + cell +
            "12-3456789" + end + cell + "ACME" + end + "</table:table-row><table:table-row>" +
            cell + "98-7654321" + end + cell + "LAST" + end +
            "</table:table-row></table:table></office:spreadsheet></office:body>"
            "</office:document-content>"}});
  PayeeRows rows;
  ASSERT_FALSE(std::holds_alternative<Failure>(LoadSheetList(folder / "payees.ods", rows)));
  ASSERT_EQ(rows.size(), 1'100'000u);
  // The last payee differs from the repeated one in TIN and name, so these checks fail if reading
  // stops early or the last row is taken for one more repetition.
  EXPECT_EQ(rows.tin(rows.size() - 1), "987654321");
  EXPECT_EQ(rows.name(rows.size() - 1), "LAST");
  EXPECT_EQ(rows.line(rows.size() - 1), 1'100'001u);
}

// --- .csv lists streamed into the rows ---------------------------------------

// The rows of a .csv list in memory: streamed into the rows as a run reads
// them, or read whole into a sheet first and taken from it.
struct CsvReadings {
  // Both results start as an empty Failure, only to give the variants a value until the two
  // readings replace it.
  std::variant<SheetListReading, Failure> streamed, whole;
  PayeeRows streamed_rows, whole_rows;
};

// Reads the same bytes along both paths, each into rows of its own with the same limits. The
// streamed reading goes through LoadSheetList; the whole one builds the book, finds the columns on
// its first sheet and takes the rows from there.
CsvReadings ReadCsvBothWays(const std::string& bytes, ListLimits limits = {}) {
  CsvReadings readings{Failure{}, Failure{}, PayeeRows(limits), PayeeRows(limits)};
  // The path belongs to no file on disk. It is there for the sentences of refused lists, which
  // have to name it.
  const auto file = InputFile::InMemory("/lists/l.csv", bytes);
  // A failure to identify the bytes is not expected: std::get would throw and end the test, so
  // every list passed in must get past this step, the empty one included.
  const auto content = std::get<sheets::FileContent>(sheets::IdentifyContent(*file));
  readings.streamed =
      LoadSheetList(*file, content, sheets::BookReader::kCsv, 0, readings.streamed_rows);
  auto book = sheets::ReadBook(*file, content, sheets::BookReader::kCsv, {});
  if (auto* failure = std::get_if<Failure>(&book)) {
    // ReadBook and ReadSheetRows give failures without the file's name; adding it here and below
    // makes their sentences comparable with those of the streamed reading.
    readings.whole = OfFile(*failure, "read", file->path());
  } else {
    const auto& read = *std::get<std::unique_ptr<sheets::Book>>(book);
    readings.whole = ReadSheetRows(read, FindListColumns(*read.GetSheet(0)), readings.whole_rows);
    if (auto* refused = std::get_if<Failure>(&readings.whole)) {
      readings.whole = OfFile(*refused, "read", file->path());
    }
  }
  return readings;
}

// Appends rows of filler payees to a list of LF- (or CR-) ended lines so
// that it ends at byte `at` exactly, where the next line starts.
void FillTo(std::string& list, std::size_t at, const std::string& eol = "\n") {
  while (list.size() + 64 < at) list += "123456789,Filler Payee" + eol;
  // The last line takes up what is left: 10 bytes for the TIN and its comma, the line end, and as
  // many F as fit between. The loop above stops with more than 40 bytes to go, since a filler line
  // is at most 24 long. If the list is already closer to `at` than 10 bytes and a line end, the
  // subtraction wraps around, so callers must leave that much room.
  list += "123456789," + std::string(at - list.size() - 10 - eol.size(), 'F') + eol;
}

// UTF-8 as UTF-16LE behind its mark, characters past U+FFFF as surrogates.
std::string Utf16LeOf(const std::string& utf8) {
  // FF FE is the byte order mark of UTF-16LE; the units after it are written low byte first to
  // match.
  std::string out = "\xFF\xFE";
  const auto unit = [&out](std::uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = 0;
    // Moves on by the bytes the character took, and by at least one, so that a result of 0 could
    // not keep the loop in place forever.
    at += std::max<std::size_t>(DecodeUtf8(utf8, at, c), 1);
    // Characters past U+FFFF need two units. For U+1F600 the rest after subtracting 0x10000 is
    // 0xF600; its upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
    if (c > 0xFFFF) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

// The cases below compute their cuts from the reader's own block size, so they still cut in the
// right place if that size changes.
constexpr std::size_t kBlock = sheets::kCsvBlockBytes;

// The list is built by a function, as some are several blocks long. The expected name is spelled
// out because comparing the two readings alone would miss a mistake that both of them make.
struct StreamedCase {
  const char* what;
  std::function<std::string()> bytes;
  const char* name;  // as read, of the first row of TIN 987654321
};

void PrintTo(const StreamedCase& c, std::ostream* out) { *out << c.what; }

class StreamedCsvTest : public ::testing::TestWithParam<StreamedCase> {};

// The reader takes a .csv a block at a time and hands each row on as it is
// read; wherever a block cuts a record, a quote or a character, the rows are
// those of the sheet read whole, with the same lines, blank rows and columns.
TEST_P(StreamedCsvTest, gives_the_rows_of_the_whole_sheet) {
  const std::string bytes = GetParam().bytes();
  CsvReadings read = ReadCsvBothWays(bytes);
  ASSERT_TRUE(std::holds_alternative<SheetListReading>(read.streamed))
      << Sentence(std::get<Failure>(read.streamed));
  ASSERT_TRUE(std::holds_alternative<SheetListReading>(read.whole))
      << Sentence(std::get<Failure>(read.whole));
  // Finds the row the case is about among the filler rows. The assertion after the loop stops the
  // test if no such row was read, before it is used as an index.
  std::size_t row = 0;
  while (row < read.streamed_rows.size() && read.streamed_rows.tin(row) != "987654321") ++row;
  ASSERT_LT(row, read.streamed_rows.size());
  EXPECT_EQ(read.streamed_rows.name(row), GetParam().name);
  // Compares type, TIN, name, account and line of every row, so the filler around the cut is
  // checked too, along with any later row that the expected name does not cover.
  EXPECT_EQ(RowsWithLines(read.streamed_rows), RowsWithLines(read.whole_rows));
  const auto& streamed = std::get<SheetListReading>(read.streamed);
  const auto& whole = std::get<SheetListReading>(read.whole);
  EXPECT_EQ(streamed.blank_rows, whole.blank_rows);
  EXPECT_EQ(DescribeColumns(streamed.columns), DescribeColumns(whole.columns));
  EXPECT_EQ(streamed.columns.ColumnsRead(), whole.columns.ColumnsRead());
}

// Each case puts one awkward spot at the edge of a block or far into the list. The last one is the
// opposite, a list shorter than the stretch searched for a header, and it is also separated by
// semicolons with the name before the TIN.
INSTANTIATE_TEST_SUITE_P(
    sheet_list, StreamedCsvTest,
    ::testing::Values(
        StreamedCase{"a quoted CR LF cut between its CR and its LF",
                     [] {
                       std::string list = "TIN,Name\n";
                       // The filler ends so that the text before the break fills the block up to
                       // its last byte. The CR then takes that byte and the LF is the first of the
                       // next block; the pair must still be read as one line break, not two.
                       FillTo(list, kBlock - 1 - std::string("987654321,\"Line one").size());
                       list += "987654321,\"Line one\r\nLine two\"\n";
                       FillTo(list, 3 * kBlock);
                       return list;
                     },
                     "Line one\nLine two"},
        StreamedCase{"a doubled quote cut between its two quotes",
                     [] {
                       std::string list = "TIN,Name\n";
                       // The first quote of the doubled pair is the last byte of the block. Taken
                       // alone it would close the field, so the reader has to see the next block
                       // before it can decide.
                       FillTo(list, kBlock - 1 - std::string("987654321,\"Say ").size());
                       list += "987654321,\"Say \"\"hi\"\"\"\n111111111,After\n";
                       return list;
                     },
                     "Say \"hi\""},
        StreamedCase{"quoted fields of line breaks, some cut by blocks",
                     [] {
                       std::string list = "TIN,Name,Note\n";
                       // The notes have from 1 to 50 lines of 11 bytes, so the rows differ in
                       // length and the block edges fall at different places in them. TIN
                       // 987654321 comes last, after every such record.
                       for (int r = 0; list.size() < 3 * kBlock; ++r) {
                         list += "111111111,\"Row, " + std::to_string(r) + "\",\"";
                         for (int i = 0; i < 1 + r % 50; ++i) list += "note line\r\n";
                         list += "\"\n";
                       }
                       return list + "987654321,After,y\n";
                     },
                     "After"},
        StreamedCase{"lines ended by a CR alone, one CR last in a block",
                     [] {
                       std::string list = "TIN,Name\r";
                       // The filler's last CR is the last byte of the first block, where it cannot
                       // yet be known whether an LF follows. None does, so the next line must
                       // start with the next block and no blank row may appear between.
                       FillTo(list, kBlock, "\r");
                       list += "987654321,Next Block\r111111111,After";
                       return list;
                     },
                     "Next Block"},
        StreamedCase{"a UTF-8 character cut between blocks",
                     [] {
                       std::string list = "TIN,Name\n";
                       // Leaves the first byte of the é as the last of block one and its second
                       // byte as the first of block two.
                       FillTo(list, kBlock - 1 - std::string("987654321,Caf").size());
                       list += "987654321,Caf\xC3\xA9 Noir\n";
                       // Cuts a character of four bytes in the middle, two on either side of the
                       // second block's end. This row repeats the TIN, so it is checked through
                       // the comparison with the whole sheet and not by its expected name.
                       FillTo(list, 2 * kBlock - 2 - std::string("987654321,Smile ").size());
                       list += "987654321,Smile \xF0\x9F\x98\x80\n";
                       return list;
                     },
                     "Caf\xC3\xA9 Noir"},
        StreamedCase{"a Windows-1252 byte far into the list: all of it is read so",
                     [] {
                       // The é of the first payee is valid UTF-8, but the lone EB two and a half
                       // blocks later is not. The whole list then counts as Windows-1252, and C3
                       // A9 becomes the two characters Ã and ©, even in a row near the start.
                       std::string list = "TIN,Name\n987654321,Caf\xC3\xA9\n";
                       FillTo(list, 2 * kBlock + kBlock / 2);
                       list += "111111111,Zo\xEB\n";
                       return list;
                     },
                     "Caf\xC3\x83\xC2\xA9"},
        StreamedCase{"a UTF-8 lead byte last in a block, no continuation after it",
                     [] {
                       std::string list = "TIN,Name\n987654321,Caf\xC3\xA9\n";
                       // C3 is the last byte of the block and could begin a character; the "("
                       // that opens the next block shows that it does not. Judging the first block
                       // alone would leave the encoding undecided.
                       FillTo(list, kBlock - 1 - std::string("111111111,Ab").size());
                       list += "111111111,Ab\xC3(\n";
                       return list;
                     },
                     "Caf\xC3\x83\xC2\xA9"},
        StreamedCase{"UTF-16 with its mark, a surrogate pair cut between blocks",
                     [] {
                       std::string list = "TIN,Name\r\n";
                       const std::string before = "987654321,Smile ";
                       // Two bytes a character, behind a mark of two.
                       FillTo(list, kBlock / 2 - 2 - before.size(), "\r\n");
                       // Up to here the list has kBlock / 2 - 2 characters, which with the mark
                       // come to kBlock - 2 bytes. The first surrogate fills the block and the
                       // second starts the next one.
                       list += before + "\xF0\x9F\x98\x80\r\n";
                       FillTo(list, kBlock * 3 / 4, "\r\n");
                       return Utf16LeOf(list);
                     },
                     "Smile \xF0\x9F\x98\x80"},
        StreamedCase{"title rows above a header naming its columns, blank rows between",
                     [] {
                       std::string list = "Vendor report\n\n,,\nVendor ID,Vendor Name,Tax ID\n";
                       for (int r = 0; r < 400; ++r) {
                         // n runs from 100 to 499, so the TIN 98-7654321 occurs once, for Vendor
                         // 321, deep inside the list.
                         const std::string n = std::to_string(100 + r);
                         list += "V" + n + ",Vendor " + n + ",98-7654" + n + "\n";
                         // Two blank rows, one of commas and one empty, follow every ninth payee
                         // starting with the first, so the lines drift away from the count of
                         // payees and the blank rows have to be counted exactly.
                         if (r % 9 == 0) list += ",,\n\n";
                       }
                       return list + "\n\n,,\n";
                     },
                     "Vendor 321"},
        StreamedCase{
            "fewer rows than the header is looked for in",
            [] { return std::string("Name;TIN\nAcme Inc;12-3456789\n;\nRoe;987-65-4321"); },
            "Roe"}));

// A list the reader refuses is refused the same streamed or read whole,
// naming the file: its reader's reason first, the row lists' limits only
// when the list itself reads.
TEST(sheet_list, a_refused_csv_list_is_refused_as_a_whole_sheet_is) {
  const struct {
    std::string bytes;
    ListLimits limits;
    std::string reason;
  } cases[] = {
      {"TIN,Name\n1,\"open\n2,b\n",
       {},
       "the list is damaged (the quote opened on line 2 is never closed)"},
      {"TIN,Name,Note\n1,a," + std::string(40000, 'x') + "\n",
       {},
       "field 3 of line 2 holds more than 32,767 characters (the most a cell may hold)"},
      {"", {}, "the list is empty"},
      {"\n,,\n", {}, "the list is empty"},
      {"TIN,Name\n\n,\n", {}, "the list holds no payee rows below its header row"},
      {"TIN,Name\n1,a\n2,b\n3,c\n", {.rows = 2}, "the list has more than 2 rows"},
      {"TIN,Name\n1,a\n2,b\n3,c\n4,\"open\n",
       {.rows = 2},
       "the list is damaged (the quote opened on line 5 is never closed)"},
      {"TIN,Name\n1,abcdef\n", {.text_bytes = 4}, "the list holds more than 4 bytes of text"},
  };
  for (const auto& c : cases) {
    const CsvReadings read = ReadCsvBothWays(c.bytes, c.limits);
    // Both have to be failures before the checks below take them out of the variants; std::get
    // would throw otherwise.
    ASSERT_TRUE(std::holds_alternative<Failure>(read.streamed)) << c.reason;
    ASSERT_TRUE(std::holds_alternative<Failure>(read.whole)) << c.reason;
    const Failure& streamed = std::get<Failure>(read.streamed);
    EXPECT_EQ(streamed.reason, c.reason);
    // The exact reason is checked on the streamed reading only; equal sentences then carry it over
    // to the whole one, with the wording around it and the path.
    EXPECT_EQ(Sentence(streamed), Sentence(std::get<Failure>(read.whole)));
    EXPECT_NE(Sentence(streamed).find("/lists/l.csv"), std::string::npos) << Sentence(streamed);
  }
}

}  // namespace
}  // namespace kestrin
