/*
 * Opens workbooks from disk and checks two things: which typed cells they yield, and with what
 * message a file is refused. A test either loads a stored fixture or writes a file into a
 * temporary folder, then reads cells back through a Sheet by row and column, both counted from
 * zero. The parameterized suites keep one short body for a whole table of cases; a case brings its
 * own parts, encoder or file maker along with what to expect. OpenLoaded serves the files that
 * must read, RefusalOf those that must not, and its result is compared with the full message, so
 * rewording a reason breaks tests here.
 */
#include "sheets/book.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "support/book_opening.h"
#include "support/error_texts.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::MinimalXlsx;
using testing::OpenLoaded;
using testing::ReadBytes;
using testing::RefusalOf;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteZip;

TEST(book, xlsx_cells_of_every_kind_from_a_constant_memory_writer) {
  auto book = OpenLoaded(FixturePath("sheets/xlsxwriter-inline.xlsx"));
  // ASSERT rather than EXPECT, here and in the other tests: the next line dereferences the book,
  // so a failed load has to end the test at this point.
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(book->GetSheet(1), nullptr);  // only the first sheet is read
  // EndRow is one past the last row index: with 9 the last row is index 8, the error cell checked
  // below.
  EXPECT_EQ(sheet->EndRow(), 9u);
  EXPECT_EQ(sheet->ReadText(0, 0), "TIN");
  EXPECT_EQ(sheet->ReadText(1, 1), "Rich Text Name");  // inline rich text, runs joined
  EXPECT_EQ(sheet->KindOf(2, 0), CellKind::kText);     // a formula's string result
  EXPECT_EQ(sheet->ReadText(2, 0), "101010101");
  EXPECT_EQ(sheet->KindOf(3, 0), CellKind::kNumber);  // a formula's number result
  // ReadNumber can be compared exactly here because whole numbers of this size have an exact
  // double form.
  EXPECT_EQ(sheet->ReadNumber(3, 0), 202020202);
  EXPECT_TRUE(sheet->IsDate(4, 0));
  EXPECT_EQ(sheet->KindOf(5, 0), CellKind::kEmpty);
  EXPECT_FALSE(sheet->IsDate(6, 0));
  EXPECT_EQ(sheet->KindOf(7, 0), CellKind::kBoolean);
  EXPECT_EQ(sheet->KindOf(8, 0), CellKind::kError);
  EXPECT_FALSE(book->uses_1904_dates());
}

TEST(book, xls_formula_results_are_read) {
  auto book = OpenLoaded(FixturePath("sheets/libreoffice.xls"));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->KindOf(7, 0), CellKind::kText);
  EXPECT_EQ(sheet->ReadText(7, 0), "101010101");
  EXPECT_EQ(sheet->KindOf(8, 0), CellKind::kNumber);
  EXPECT_EQ(sheet->ReadNumber(8, 0), 202020202);
  EXPECT_TRUE(sheet->IsDate(5, 0));
  EXPECT_EQ(sheet->KindOf(14, 0), CellKind::kBoolean);
  // Text from the old binary format comes back as UTF-8: C3 AB is ë and C3 A9 is é, two bytes
  // each.
  EXPECT_EQ(sheet->ReadText(13, 1), "Zo\xC3\xAB Caf\xC3\xA9");
}

TEST(book, the_1904_date_system_is_the_workbooks_own) {
  // Both formats store the date system in their own way, so the list holds an .xls as well as
  // .xlsx files. The name is streamed into the failures because the loop would otherwise not tell
  // which file broke.
  for (const char* name : {"sheets/libreoffice-1904.xls", "sheets/libreoffice-1904.xlsx",
                           "sheets/openpyxl-1904.xlsx", "sheets/xlsxwriter-1904.xlsx"}) {
    auto book = OpenLoaded(FixturePath(name));
    ASSERT_TRUE(book) << name;
    EXPECT_TRUE(book->uses_1904_dates()) << name;
    int year = 0, month = 0, day = 0;
    // Serial 0 is the first day of the 1904 system, which shows that SplitDate takes the book's
    // own system into account. The three parts are folded into one number for a single comparison:
    // 1904 * 10000 + 1 * 100 + 1 = 19040101.
    ASSERT_TRUE(book->SplitDate(0, &year, &month, &day));
    EXPECT_EQ(year * 10000 + month * 100 + day, 19040101) << name;
  }
}

// Every reader hands its sheet the column choice: below the first rows only
// the chosen columns are kept, and the sheet ends where it ends without one.
TEST(book, every_reader_keeps_only_the_chosen_columns_below_the_first_rows) {
  TempFolder folder;
  std::string csv = "TIN,Name\n";
  // Sixteen rows under the header give rows 0 to 16, enough to reach well below the two rows that
  // are kept whole. The first column runs from 101010101 to 101010116.
  for (int r = 0; r < 16; ++r) csv += std::to_string(101010101 + r) + ",Payee\n";
  WriteBytes(folder / "list.csv", csv);
  for (const std::string& path :
       {FixturePath("sheets/libreoffice.xlsx"), FixturePath("sheets/libreoffice.xls"),
        FixturePath("sheets/libreoffice.ods"), FixturePath("sheets/libreoffice-page.xls"),
        FixturePath("sheets/ods-repeats.ods"), folder / "list.csv"}) {
    // Counts the calls of the choice for this one path; it starts again at zero for the next.
    int chosen = 0;
    // The 2 is how many first rows are read whole and shown to the function. The function answers
    // with the column indexes to keep from then on, here just column 1, so the TIN column it sees
    // in row 0 is the one that gets dropped.
    const ColumnChoice choice{2, [&chosen](const Sheet& first) {
                                ++chosen;
                                EXPECT_EQ(first.ReadText(0, 0), "TIN");
                                return std::vector<std::uint32_t>{1};
                              }};
    LoadOptions options;
    // The options hold a pointer, not a copy, so the choice has to be a named object that outlives
    // the call to OpenLoaded below.
    options.column_choice = &choice;
    // The same file read without a choice is the yardstick, so the test needs no knowledge of what
    // each fixture holds.
    auto whole = OpenLoaded(path);
    auto chosen_book = OpenLoaded(path, options);
    ASSERT_TRUE(whole && chosen_book) << path;
    const Sheet& all = *whole->GetSheet(0);
    const Sheet& some = *chosen_book->GetSheet(0);
    // One call in total: the choice is made once per load, and the load without options does not
    // touch the counter.
    EXPECT_EQ(chosen, 1) << path;
    EXPECT_EQ(some.EndRow(), all.EndRow()) << path;
    EXPECT_EQ(some.KindOf(1, 0), all.KindOf(1, 0)) << path;  // the first rows, whole
    // Starts at row 2, the first one after the rows shown to the choice. There column 0 must be
    // gone, while column 1 must still match the full read.
    for (std::uint32_t r = 2; r < all.EndRow(); ++r) {
      EXPECT_EQ(some.KindOf(r, 0), CellKind::kEmpty) << path << " row " << r;
      EXPECT_EQ(some.ReadText(r, 1), all.ReadText(r, 1)) << path << " row " << r;
    }
  }
}

TEST(book, columns_beyond_the_kept_ones_are_dropped_but_count_for_rows) {
  TempFolder folder;
  WriteZip(folder / "w.xlsx",
           MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                       "<row r=\"4\"><c r=\"C4\"><v>3</v></c></row></sheetData>"));
  LoadOptions options;
  // Keeps columns A and B, indexes 0 and 1; C4, the sheet's last cell, falls outside.
  options.columns = 2;
  auto book = OpenLoaded(folder / "w.xlsx", options);
  ASSERT_TRUE(book);
  // Row 4 holds nothing but the dropped C4 and still counts, so the end is 4 and not 1. A caller
  // can thus tell that the sheet goes on even where it gets no cells.
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 4u);
  // kEmpty means that no cell is held at this position. A cell that is there without a value
  // reports kBlank instead.
  EXPECT_EQ(book->GetSheet(0)->KindOf(3, 2), CellKind::kEmpty);
}

TEST(book, merged_ranges_reach_only_as_far_as_the_kept_columns) {
  TempFolder folder;
  WriteZip(folder / "w.xlsx",
           MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v>"
                       "</c><c r=\"C1\"><v>3</v></c></row><row r=\"2\"><c r=\"B2\"><v>4</v>"
                       "</c></row><row r=\"9\"><c r=\"D9\"><v>5</v></c></row></sheetData>"
                       "<mergeCells><mergeCell ref=\"A1:D1\"/><mergeCell ref=\"B2:E2\"/>"
                       "<mergeCell ref=\"C3:D9\"/></mergeCells>"));
  LoadOptions options;
  // With two columns kept, A1:D1 shrinks to A1:B1 and B2:E2 to B2 alone, while C3:D9 lies wholly
  // to the right and touches no kept cell.
  options.columns = 2;
  auto book = OpenLoaded(folder / "w.xlsx", options);
  ASSERT_TRUE(book);
  const Sheet& sheet = *book->GetSheet(0);
  EXPECT_EQ(sheet.ReadNumber(0, 0), 1);
  // B1 holds 2 in the file, but A1:D1 covers it, and a merged range shows the value of its first
  // cell alone.
  EXPECT_EQ(sheet.KindOf(0, 1), CellKind::kBlank);
  EXPECT_EQ(sheet.ReadNumber(1, 1), 4);  // the first cell of B2:E2
  // Row 9 has just D9, which is right of the kept columns and also inside a merged range; it still
  // sets the end of the sheet.
  EXPECT_EQ(sheet.EndRow(), 9u);
}

// Packages written by hand for what the real writers above do not show.
struct PackageCase {
  // The suite gives no name generator, so GoogleTest numbers its tests and this text is what tells
  // a reader which case failed.
  const char* what;
  // Name and content pairs, written to the zip as they stand.
  testing::Parts parts;
  // Runs inside the test body, so its EXPECT failures are reported against the running case.
  std::function<void(const Sheet&)> check;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of its type. Without it a failure would show the struct as raw bytes.
void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.what; }

class PackageTest : public ::testing::TestWithParam<PackageCase> {};

TEST_P(PackageTest, reads_the_cells) {
  TempFolder folder;
  WriteZip(folder / "w.xlsx", GetParam().parts);
  auto book = OpenLoaded(folder / "w.xlsx");
  ASSERT_TRUE(book);
  GetParam().check(*book->GetSheet(0));
}

// The main spreadsheet namespace, which the prefixed case below binds to x. The reader has to go
// by the namespace there, as the tags themselves read x:row and x:c. Being a pointer to a literal,
// it is set before dynamic initialization starts, so the case tables can use it whenever they are
// built.
const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The parts with one of them put before its XML, or (when `before` is null)
// left out.
testing::Parts Changed(testing::Parts parts, const std::string& name, const char* before) {
  // One predicate does both jobs: it edits the matching part and returns false to keep it, or
  // returns true to have it erased. A name that matches no part leaves the list as it was. The
  // list is taken by value and returned, so calls can be nested to change several parts.
  std::erase_if(parts, [&](auto& part) {
    if (part.first != name) return false;
    if (before != nullptr) part.second = before + part.second;
    return before == nullptr;
  });
  return parts;
}

INSTANTIATE_TEST_SUITE_P(
    book, PackageTest,
    ::testing::Values(
        PackageCase{
            "cells without references follow each other",
            MinimalXlsx("<sheetData><row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>5</v></c>"
                        "</row><row><c><v>7</v></c></row></sheetData>"),
            [](const Sheet& s) {
              // Without an r attribute the position is counted: the first row is row 0 and its
              // first cell column 0, and a new row starts at column 0 again. The 7 therefore lands
              // in (1, 0) and not after the 5.
              EXPECT_EQ(s.ReadText(0, 0), "a");
              EXPECT_EQ(s.ReadNumber(0, 1), 5);
              EXPECT_EQ(s.ReadNumber(1, 0), 7);
              EXPECT_EQ(s.EndRow(), 2u);
            }},
        PackageCase{"prefixed elements",
                    MinimalXlsx(std::string("<x:sheetData xmlns:x=\"") + kMain +
                                "\"><x:row r=\"2\"><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t>p</x:t>"
                                "</x:is></x:c></x:row></x:sheetData>"),
                    [](const Sheet& s) { EXPECT_EQ(s.ReadText(1, 1), "p"); }},
        PackageCase{
            "phonetic runs are not text and escapes are decoded",
            MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                        "<c r=\"B1\" t=\"s\"><v>1</v></c></row></sheetData>",
                        "<si><t>\xE6\xBC\xA2</t><rPh sb=\"0\" eb=\"1\"><t>kan</t></rPh></si>"
                        "<si><r><t>a_x000D_</t></r><r><t xml:space=\"preserve\"> b</t></r></si>"),
            [](const Sheet& s) {
              // The three bytes are one character. The reading aid in the rPh element (kan) has a
              // t element of its own, which must not be added to the string.
              EXPECT_EQ(s.ReadText(0, 0), "\xE6\xBC\xA2");
              // _x000D_ is the escape for the character with code 0D, a carriage return. The
              // second run keeps its leading space, so the runs join as a, carriage return, space,
              // b.
              EXPECT_EQ(s.ReadText(0, 1), "a\r b");
            }},
        PackageCase{
            "dates by style, custom formats and ISO cells",
            MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>45356</v></c>"
                        "<c r=\"B1\" s=\"2\"><v>45356</v></c><c r=\"C1\" s=\"3\"><v>1</v></c>"
                        "<c r=\"D1\" t=\"d\"><v>2024-03-05T00:00:00</v></c>"
                        "<c r=\"E1\" s=\"9\"><v>45356</v></c></row></sheetData>",
                        "",
                        "<numFmts><numFmt numFmtId=\"164\" formatCode=\"&quot;Day &quot;0\"/>"
                        "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/></numFmts>"
                        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
                        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                        "<xf numFmtId=\"165\"/></cellXfs>"),
            [](const Sheet& s) {
              // The s attribute is an index into cellXfs, where 1 means format 14, a date. The
              // single entry in cellStyleXfs must not be counted in: that would shift the list by
              // one and make index 1 the general format, so this check would fail.
              EXPECT_TRUE(s.IsDate(0, 0));
              // Format 164 has the letters of Day inside quotes, so they are literal text and the
              // 0 makes it a plain number. A search for d or y that ignored the quotes would take
              // it for a date.
              EXPECT_FALSE(s.IsDate(0, 1));
              // Format 165, [h]:mm, shows elapsed hours; the brackets do not stop it from being a
              // time format.
              EXPECT_TRUE(s.IsDate(0, 2));
              EXPECT_TRUE(s.IsDate(0, 3));
              // A cell of type d needs no style to be a date, and its text is turned into a serial
              // number: 45292 is 1 January 2024, and 31 + 29 + 4 days later is 5 March, 45356.
              EXPECT_EQ(s.ReadNumber(0, 3), 45356);
              EXPECT_FALSE(s.IsDate(0, 4));  // a style that does not exist
            }},
        PackageCase{
            "empty values and odd numbers",
            MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\"><v></v></c>"
                        "<c r=\"C1\"><v>nan</v></c><c r=\"D1\"><v>1e400</v></c>"
                        "<c r=\"E1\"><v>-2.5E3</v></c></row></sheetData>"),
            [](const Sheet& s) {
              // A1 has a style but no value and B1 has an empty value element; the two read alike.
              EXPECT_EQ(s.KindOf(0, 0), CellKind::kBlank);
              EXPECT_EQ(s.KindOf(0, 1), CellKind::kBlank);
              // Number parsers commonly accept nan, and 1e400 lies past the largest double, about
              // 1.8e308. Both have to become error cells, so that callers do not get a NaN or an
              // infinity as a number.
              EXPECT_EQ(s.KindOf(0, 2), CellKind::kError);
              EXPECT_EQ(s.KindOf(0, 3), CellKind::kError);
              EXPECT_EQ(s.ReadNumber(0, 4), -2500);
            }},
        PackageCase{"empty values of every type are blank",
                    MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v/></c>"
                                "<c r=\"B1\" t=\"s\"><v></v></c><c r=\"C1\" t=\"d\"><v/></c>"
                                "<c r=\"D1\" t=\"str\"><v/></c></row></sheetData>",
                                "<si><t>x</t></si>"),
                    [](const Sheet& s) {
                      // A1 and B1 are shared string cells with no index. Taking the empty text as
                      // index 0 would give them the table's first string, x. Likewise an empty
                      // cell of type d is blank, while text that is no date is an error.
                      for (std::uint32_t c = 0; c < 4; ++c) {
                        EXPECT_EQ(s.KindOf(0, c), CellKind::kBlank) << c;
                      }
                    }},
        PackageCase{"cell references in lower case",
                    MinimalXlsx("<sheetData><row r=\"2\"><c r=\"a2\"><v>5</v></c>"
                                "<c r=\"aB2\"><v>6</v></c></row></sheetData>"),
                    [](const Sheet& s) {
                      EXPECT_EQ(s.ReadNumber(1, 0), 5);
                      // Column letters count in base 26 with A as 1: AB is 1 * 26 + 2 = 28, which
                      // is index 27. The mix of a small and a capital letter must give the same.
                      EXPECT_EQ(s.ReadNumber(1, 27), 6);
                    }},
        PackageCase{"ISO cells holding a time or a duration",
                    MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"d\"><v>10:30:00</v></c>"
                                "<c r=\"B1\" t=\"d\"><v>PT24H0M0.000S</v></c>"
                                "<c r=\"C1\" t=\"d\"><v>2024-03-05T18:00:00</v></c>"
                                "<c r=\"D1\" t=\"d\"><v>not a date</v></c></row></sheetData>"),
                    [](const Sheet& s) {
                      EXPECT_TRUE(s.IsDate(0, 0));
                      // Times are fractions of a day: 10:30 is 10.5 / 24 = 0.4375, the 24 hours
                      // below make 1, and 18:00 adds 0.75 to its day. These fractions have an
                      // exact binary form, so comparing with EXPECT_EQ works.
                      EXPECT_EQ(s.ReadNumber(0, 0), 0.4375);
                      EXPECT_EQ(s.ReadNumber(0, 1), 1);
                      EXPECT_EQ(s.ReadNumber(0, 2), 45356.75);
                      EXPECT_EQ(s.KindOf(0, 3), CellKind::kError);
                    }},
        PackageCase{"line ends and surrogate escapes in strings",
                    MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                "<c r=\"B1\" t=\"s\"><v>1</v></c>"
                                "<c r=\"C1\" t=\"inlineStr\"><is><t>c\rd</t></is></c>"
                                "</row></sheetData>",
                                "<si><t>a\r\nb&#13;</t></si><si><t>_xD801__xDC05_</t></si>"),
                    [](const Sheet& s) {
                      // XML turns a line end of carriage return and line feed into a single line
                      // feed, but a carriage return written as a character reference stays. Hence
                      // the first is gone and the last is kept.
                      EXPECT_EQ(s.ReadText(0, 0), "a\nb\r");
                      // The two escapes are halves of one character: 1 * 400 + 5 + 10000, all in
                      // hex, is code point 10405, in UTF-8 the four bytes here. Decoding each half
                      // alone would give invalid UTF-8.
                      EXPECT_EQ(s.ReadText(0, 1), "\xF0\x90\x90\x85");
                      // A lone carriage return is a line end in XML too, and the rule holds for
                      // inline strings as it does for shared ones.
                      EXPECT_EQ(s.ReadText(0, 2), "c\nd");
                    }},
        PackageCase{"a table count that is not true",
                    MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c>"
                                "</row></sheetData>",
                                "<si><t>x</t></si><si><t>y</t></si>",
                                "<cellXfs count=\"4294967295\"><xf numFmtId=\"0\"/></cellXfs>"),
                    [](const Sheet& s) { EXPECT_EQ(s.ReadText(0, 0), "y"); }},
        PackageCase{
            "rows without references (or empty ones) follow the row before, cells the cell before",
            MinimalXlsx("<sheetData><row r=\"3\"><c r=\"B3\"><v>1</v></c><c><v>2</v></c>"
                        "</row><row r=\"\"><c r=\"\"><v>3</v></c><c r=\"E4\"><v>4</v></c>"
                        "<c><v>5</v></c></row></sheetData>"),
            [](const Sheet& s) {
              EXPECT_EQ(s.ReadNumber(2, 1), 1);
              EXPECT_EQ(s.ReadNumber(2, 2), 2);
              // An empty r counts as none: the row after row 3 is row 4, and its first cell goes
              // to column A.
              EXPECT_EQ(s.ReadNumber(3, 0), 3);
              EXPECT_EQ(s.ReadNumber(3, 4), 4);
              // Counting goes on from the last reference given, so the cell after E4 is F4, index
              // 5, and not the second column.
              EXPECT_EQ(s.ReadNumber(3, 5), 5);
              EXPECT_EQ(s.EndRow(), 4u);
            }},
        PackageCase{"document types are read, nothing outside the part is loaded",
                    Changed(Changed(MinimalXlsx("<sheetData><row><c t=\"s\"><v>0</v></c>"
                                                "<c><v>7</v></c></row></sheetData>",
                                                "<si><t>a&ext;b</t></si>"),
                                    "xl/sharedStrings.xml",
                                    "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ELEMENT sst ANY>"
                                    "<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>"),
                            "xl/worksheets/sheet1.xml",
                            "<!DOCTYPE worksheet SYSTEM \"http://example.invalid/worksheet.dtd\">"),
                    [](const Sheet& s) {
                      // The reference to the outside entity yields nothing, so a and b meet. An
                      // entity whose value is given in the file itself is refused instead, as one
                      // of the bad files below shows.
                      EXPECT_EQ(s.ReadText(0, 0), "ab");
                      EXPECT_EQ(s.ReadNumber(0, 1), 7);
                    }},
        PackageCase{"missing shared strings and styles parts that no cell needs",
                    Changed(Changed(MinimalXlsx("<sheetData><row><c s=\"1\"><v>45356</v></c>"
                                                "</row></sheetData>",
                                                "<si><t>x</t></si>",
                                                "<cellXfs><xf/><xf numFmtId=\"14\"/></cellXfs>"),
                                    "xl/sharedStrings.xml", nullptr),
                            "xl/styles.xml", nullptr),
                    [](const Sheet& s) {
                      // The cell is a plain number, so the removed string table does not matter. A
                      // cell that points into a removed table makes the load fail; see the bad
                      // files below.
                      EXPECT_EQ(s.ReadNumber(0, 0), 45356);
                      EXPECT_FALSE(s.IsDate(0, 0));  // as Excel shows it without styles
                    }},
        PackageCase{
            "cells a merged range covers read blank, its ranges listed before or after the cells",
            MinimalXlsx("<mergeCells count=\"1\"><mergeCell ref=\"A5:A6\"/></mergeCells>"
                        "<sheetData><row r=\"2\"><c r=\"A2\"><v>12</v></c><c r=\"B2\"><v>4</v>"
                        "</c><c r=\"C2\" t=\"inlineStr\"><is><t>Name is 4</t></is></c>"
                        "<c r=\"D2\"><v>9</v></c></row><row r=\"5\"><c r=\"A5\" t=\"s\">"
                        "<v>0</v></c></row><row r=\"6\"><c r=\"A6\" t=\"s\"><v>1</v></c></row>"
                        "</sheetData><mergeCells count=\"3\"><mergeCell ref=\"A2:C2\"/>"
                        "<mergeCell ref=\"D2\"/><mergeCell ref=\"D2:?\"/></mergeCells>",
                        "<si><t>first</t></si><si><t>stale</t></si>"),
            [](const Sheet& s) {
              EXPECT_EQ(s.ReadNumber(1, 0), 12);
              // B2 and C2 have values of their own in the file, but A2:C2 covers them, so those
              // values must not show.
              EXPECT_EQ(s.KindOf(1, 1), CellKind::kBlank);
              EXPECT_EQ(s.KindOf(1, 2), CellKind::kBlank);
              // D2 appears as a range of one cell, which covers nothing but its own first cell,
              // and as D2:?, which is no range and is passed over without refusing the file.
              EXPECT_EQ(s.ReadNumber(1, 3), 9);  // no range covers it
              EXPECT_EQ(s.ReadText(4, 0), "first");
              // A5:A6 is listed ahead of the cells, so the range has to be remembered until A6
              // arrives; its string (stale) must not come through.
              EXPECT_EQ(s.KindOf(5, 0), CellKind::kBlank);
              EXPECT_EQ(s.EndRow(), 6u);  // a covered cell is still a cell
            }},
        PackageCase{"a styled row without cells is no row, a styled blank cell is one",
                    MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                "<row r=\"5\"><c r=\"B5\" s=\"1\"/></row>"
                                "<row r=\"9\" s=\"1\" customFormat=\"1\"/>"
                                "<row r=\"1048576\" s=\"1\" customFormat=\"1\"/></sheetData>"),
                    [](const Sheet& s) {
                      // Rows 9 and 1048576 carry a style but no cells. Counting them would stretch
                      // a five-row sheet to more than a million rows.
                      EXPECT_EQ(s.EndRow(), 5u);
                      EXPECT_EQ(s.KindOf(4, 1), CellKind::kBlank);
                    }}));

// Every XML part of a package re-encoded, as some writers save them.
struct EncodingCase {
  const char* what;
  // Gets the XML of one part and returns the bytes to store for it.
  std::function<std::string(const std::string&)> encode;  // of ASCII XML
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.what; }

// Widens ASCII to two bytes per character by adding a zero byte, before the character for
// big-endian and after it for little-endian. The less-than sign, 3C, becomes 00 3C or 3C 00. It
// holds for ASCII alone, and it adds no byte-order mark; the cases put that in front where they
// want one.
std::string Utf16(const std::string& ascii, bool big_endian) {
  std::string out;
  for (char c : ascii) {
    // The braces build a string from these two characters. With parentheses the first would be
    // taken as a repeat count.
    out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

// Names UTF-16 without saying which byte order, so a reader without a byte-order mark has to tell
// it from the bytes: little-endian text starts 3C 00 3F 00. The declaration is itself passed
// through Utf16 together with the XML.
const char* kUtf16Declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, every_part_reads) {
  auto parts = MinimalXlsx(
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\">"
      "<v>45356</v></c></row></sheetData>",
      "<si><t>a\r\nb</t></si>", "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>");
  // The binding is a reference, so the parts are re-encoded in place, relationships and workbook
  // included; the test fails if even one part on the way to the cells cannot be decoded.
  for (auto& [name, content] : parts) content = GetParam().encode(content);
  TempFolder folder;
  WriteZip(folder / "w.xlsx", parts);
  auto book = OpenLoaded(folder / "w.xlsx");
  ASSERT_TRUE(book);
  // Needs the string table as well as the sheet. The line end must be normalized after decoding,
  // since in UTF-16 the carriage return and the line feed are not neighbouring bytes.
  EXPECT_EQ(book->GetSheet(0)->ReadText(0, 0), "a\nb");
  // Needs the styles part: s is 1, whose format is 14, a date.
  EXPECT_TRUE(book->GetSheet(0)->IsDate(0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    book, EncodingTest,
    ::testing::Values(
        EncodingCase{"UTF-8 with a byte-order mark",
                     [](const std::string& x) { return "\xEF\xBB\xBF" + x; }},
        EncodingCase{"UTF-8 with a byte-order mark and a declaration",
                     [](const std::string& x) {
                       // An XML declaration may stand only at the very start, after the byte-order
                       // mark, so the XML passed in must not bring one of its own.
                       return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
                     }},
        EncodingCase{
            "UTF-16 big-endian with a byte-order mark",
            [](const std::string& x) { return "\xFE\xFF" + Utf16(kUtf16Declaration + x, true); }},
        EncodingCase{"UTF-16 little-endian with a byte-order mark",
                     [](const std::string& x) { return "\xFF\xFE" + Utf16(x, false); }},
        EncodingCase{"UTF-16 little-endian with a declaration only",
                     [](const std::string& x) { return Utf16(kUtf16Declaration + x, false); }}));

TEST(book, the_1904_system_comes_from_the_workbooks_own_properties) {
  struct Case {
    std::string workbook;
    bool date_1904;
  };
  const std::string sheets = "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
  // An element with the same local name in another namespace, after the real one and without
  // date1904. Reading it as the workbook's own would set the system back to 1900.
  const std::string later_extension =
      "<extLst><ext uri=\"{x}\" xmlns:x14=\"http://schemas.microsoft.com/office/"
      "spreadsheetml/2009/9/main\"><x14:workbookPr defaultImageDpi=\"96\"/></ext></extLst>";
  // The opposite trap: here just the extension's element asks for 1904, and the workbook's own
  // says nothing, so the answer has to stay false.
  const std::string extension_1904 =
      "<extLst><ext uri=\"{x}\" xmlns:x14=\"urn:x14\"><x14:workbookPr date1904=\"1\"/>"
      "</ext></extLst>";
  // The attribute is an XML boolean, so 1 and true both switch it on.
  for (const Case& c : {Case{"<workbookPr date1904=\"1\"/>" + sheets + later_extension, true},
                        Case{"<workbookPr date1904=\"true\"/>" + sheets, true},
                        Case{"<workbookPr date1904=\"0\"/>" + sheets, false},
                        Case{"<workbookPr/>" + sheets + extension_1904, false}}) {
    TempFolder folder;
    // The fourth argument is the inner XML of the workbook part; the two empty strings stand where
    // other tests pass shared strings and styles.
    WriteZip(folder / "w.xlsx", MinimalXlsx("<sheetData/>", "", "", c.workbook));
    auto book = OpenLoaded(folder / "w.xlsx");
    ASSERT_TRUE(book) << c.workbook;
    EXPECT_EQ(book->uses_1904_dates(), c.date_1904) << c.workbook;
  }
}

TEST(book, chart_and_macro_sheets_before_the_first_worksheet_are_passed_over) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // The data sheet is listed last, behind the chart and the macro sheet, so taking the first entry
  // of the list would go wrong.
  auto parts =
      MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>", "", "",
                  "<sheets><sheet name=\"Chart\" sheetId=\"2\" r:id=\"rId8\"/>"
                  "<sheet name=\"Macro\" sheetId=\"3\" r:id=\"rId9\"/>"
                  "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets>");
  for (auto& [name, content] : parts) {
    if (name != "xl/_rels/workbook.xml.rels") continue;
    // The two extra relationships have to go inside the root element, hence before its last
    // closing tag. The sheet list names them by rId8 and rId9, so the ids must match. Were the
    // closing tag not found, insert would throw std::out_of_range.
    content.insert(content.rfind("</Relationships>"),
                   "<Relationship Id=\"rId8\" Type=\"" + rel +
                       "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/"
                       "2006/relationships/xlMacrosheet\" Target=\"macrosheets/sheet1.xml\"/>");
  }
  parts.push_back({"xl/chartsheets/sheet1.xml", "<chartsheet/>"});
  // This part looks just like a worksheet and has a 1 in A1. Its relationship type alone marks it
  // as a macro sheet, and reading it by mistake would give 1 instead of 7.
  parts.push_back({"xl/macrosheets/sheet1.xml",
                   "<worksheet><sheetData><row r=\"1\">"
                   "<c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"});
  TempFolder folder;
  WriteZip(folder / "w.xlsx", parts);
  auto book = OpenLoaded(folder / "w.xlsx");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadNumber(0, 0), 7);
}

// Of the shared string table only the strings the sheet's kept cells use
// are kept, and the table is read only as far as the last of them: a table
// of millions of strings (of other sheets, or hostile) costs what those
// cells hold. Cells right of the kept columns need none.
TEST(book, only_the_shared_strings_kept_cells_use_are_read) {
  std::string table;
  // Empty entries still take an index each, 0 to 2,999,999, so the strings added next start at
  // 3,000,000.
  for (int i = 0; i < 3'000'000; ++i) table += "<si/>";
  // FAR is 3,000,000, NEAR 3,000,001, the long string 3,000,002 and LAST USED 3,000,003. The
  // unfinished tag after them makes a load fail if it parses on to the end of the table.
  table += "<si><t>FAR</t></si><si><t>NEAR</t></si><si><t>" + std::string(100000, 'L') +
           "</t></si><si><t>LAST USED</t></si><si><broken";
  TempFolder folder;
  // The cells ask for strings out of table order and for NEAR twice, so the reader has to match
  // each string to its cells by index and not by the order in which the strings turn up.
  WriteZip(folder / "w.xlsx",
           MinimalXlsx("<sheetData><row><c t=\"s\"><v>3000001</v></c><c t=\"s\"><v>3000000</v></c>"
                       "<c t=\"s\"><v>3000001</v></c><c t=\"s\"><v>3000002</v></c></row>"
                       "<row><c t=\"s\"><v>3000003</v></c></row></sheetData>",
                       table));
  LoadOptions three_columns;
  // Keeps A to C. D1, the one cell that uses the 100,000-character string, is outside.
  three_columns.columns = 3;
  auto book = OpenLoaded(folder / "w.xlsx", three_columns);
  ASSERT_TRUE(book);
  const Sheet& sheet = *book->GetSheet(0);
  EXPECT_EQ(sheet.ReadText(0, 0), "NEAR");
  EXPECT_EQ(sheet.ReadText(0, 1), "FAR");
  EXPECT_EQ(sheet.ReadText(0, 2), "NEAR");
  EXPECT_EQ(sheet.KindOf(0, 3), CellKind::kEmpty);  // the long string is not even needed
  EXPECT_EQ(sheet.ReadText(1, 0), "LAST USED");
  // With every column kept, the long string is needed, and refused naming its
  // cell; the damaged end of the table is still never reached.
  EXPECT_EQ(RefusalOf(folder / "w.xlsx"),
            "cell D1 holds more than 32,767 characters (the most a cell may hold)");
}

TEST(book, strict_files_and_untrue_counts_read) {
  // Strict files use these namespaces in place of the schemas.openxmlformats.org ones for the main
  // parts and the relationship types; the package's own relationships namespace stays the same in
  // both.
  const std::string main = "http://purl.oclc.org/ooxml/spreadsheetml/main";
  const std::string rel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
  const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
  // The string table claims 4,294,967,295 uses and 99,999,999,999,999 strings, the latter too
  // large for 32 bits, yet holds one. The counts must therefore not decide how much is reserved or
  // read. The package also has no styles part.
  const testing::Parts parts = {
      {"[Content_Types].xml", "<Types/>"},
      {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" +
                          rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<x:workbook xmlns:x=\"" + main + "\" xmlns:r=\"" + rel +
                              "\"><x:workbookPr date1904=\"1\"/><x:sheets><x:sheet name=\"S\" "
                              "sheetId=\"1\" r:id=\"rId1\"/></x:sheets></x:workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
           rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/sharedStrings.xml", "<sst xmlns=\"" + main +
                                   "\" count=\"4294967295\" uniqueCount=\"99999999999999\">"
                                   "<si><t>strict</t></si></sst>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + main +
           "\"><sheetData><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c>"
           "<c r=\"B2\" t=\"d\"><v>PT36H</v></c></row></sheetData></worksheet>"}};
  TempFolder folder;
  WriteZip(folder / "w.xlsx", parts);
  auto book = OpenLoaded(folder / "w.xlsx");
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->uses_1904_dates());
  EXPECT_EQ(book->GetSheet(0)->ReadText(1, 0), "strict");
  // 36 hours are 36 / 24 = 1.5 days. A duration has no starting day, so the 1904 system set above
  // does not shift it.
  EXPECT_EQ(book->GetSheet(0)->ReadNumber(1, 1), 1.5);
}

TEST(book, absolute_part_paths_lead_to_the_first_sheet) {
  auto book = OpenLoaded(FixturePath("sheets/absolute-paths.xlsx"));
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadText(1, 1), "Absolute Paths");
}

// Files that are not workbooks, or hostile ones: each is refused with its
// reason, never read half-way.
struct BadFileCase {
  const char* what;
  // Called in the test body rather than when the table is built, so the file goes into that test's
  // own folder. It may also write nothing, as the case of the missing file does.
  std::function<std::string(const TempFolder&)> make;  // returns the path
  const char* reason;
  // Defaulted so that a case can leave it out; the cases on size bounds set it.
  LoadOptions options = {};
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.what; }

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, is_refused_with_its_reason) {
  // Has to outlive the call to RefusalOf, as the file lies in it.
  TempFolder folder;
  const std::string path = GetParam().make(folder);
  EXPECT_EQ(RefusalOf(path, GetParam().options), GetParam().reason);
}

std::string Copy(const TempFolder& folder, const char* fixture, const char* name) {
  WriteBytes(folder / name, ReadBytes(FixturePath(fixture)));
  return folder / name;
}

// Keeps the first half of the bytes. The start of the file is intact, so it is still known for its
// format and refused as damaged, unlike the random bytes, which are refused as no workbook. A cut
// .xlsx loses the zip directory, which sits at the end.
std::string Truncated(const TempFolder& folder, const char* fixture, const char* name) {
  const std::string bytes = ReadBytes(FixturePath(fixture));
  WriteBytes(folder / name, bytes.substr(0, bytes.size() / 2));
  return folder / name;
}

// The file name is fixed, so a test folder has room for one such package.
std::string Zip(const TempFolder& folder, const testing::Parts& parts) {
  WriteZip(folder / "w.xlsx", parts);
  return folder / "w.xlsx";
}

// A package's relationships naming `part` as its main document.
std::string Relationships(const std::string& part) {
  // The relationship type is the same for a word processor's document as for a workbook, so the
  // reader has to look at what the target is to tell them apart. The part's name goes in unescaped
  // and must suit an XML attribute.
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"" +
         part + "\"/></Relationships>";
}

// The first bound holds for a single part, the second for the parts together. The cases set one
// low and the other to 1 << 30 (1 GiB), so that it is clear which of the two refuses the file.
LoadOptions SmallLimits(std::uint64_t part, std::uint64_t total) {
  LoadOptions options;
  options.max_part_bytes = part;
  options.max_total_bytes = total;
  return options;
}

std::string ManyCells(std::size_t rows) {
  std::string xml = "<sheetData>";
  // Rows are numbered from 1, as in the file format, with one cell in column A. For 5000 rows, the
  // 4001 with four digits take 45 bytes each, 180,045 in all, well past the total bound of 100,000
  // that is tested with them.
  for (std::size_t r = 1; r <= rows; ++r) {
    xml += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
           "\"><v>1</v></c></row>";
  }
  return xml + "</sheetData>";
}

INSTANTIATE_TEST_SUITE_P(
    book, BadFileTest,
    ::testing::Values(
        BadFileCase{"missing", [](const TempFolder& f) { return f / "missing.xlsx"; },
                    testing::kNoSuchFile},
        BadFileCase{"a folder",
                    [](const TempFolder& f) { return testing::MakeFolder(f / "d.xls"); },
                    testing::kIsAFolder},
        BadFileCase{"empty",
                    [](const TempFolder& f) {
                      WriteBytes(f / "e.xlsx", "");
                      return f / "e.xlsx";
                    },
                    "the file is empty"},
        BadFileCase{"random bytes as .xlsx",
                    [](const TempFolder& f) {
                      // The same bytes are tried under both extensions, and the reason names the
                      // format that the extension promised.
                      WriteBytes(f / "r.xlsx", testing::NoiseBytes(5000));
                      return f / "r.xlsx";
                    },
                    "not an .xlsx workbook"},
        BadFileCase{"random bytes as .xls",
                    [](const TempFolder& f) {
                      WriteBytes(f / "r.xls", testing::NoiseBytes(5000));
                      return f / "r.xls";
                    },
                    "not an .xls workbook"},
        BadFileCase{
            "truncated .xlsx",
            [](const TempFolder& f) { return Truncated(f, "sheets/libreoffice.xlsx", "t.xlsx"); },
            "the workbook is damaged or truncated"},
        BadFileCase{
            "truncated .xls",
            [](const TempFolder& f) { return Truncated(f, "sheets/libreoffice.xls", "t.xls"); },
            "the workbook is damaged or truncated"},
        BadFileCase{"Excel 2003's XML Spreadsheet saved as .xls",
                    [](const TempFolder& f) {
                      WriteBytes(f / "x.xls",
                                 "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-"
                                 "microsoft-com:office:spreadsheet\"><Worksheet/></Workbook>");
                      return f / "x.xls";
                    },
                    "the workbook is an Excel 2003 XML spreadsheet, which is not read (save it "
                    "as .xlsx)"},
        BadFileCase{"a web page without a table",
                    [](const TempFolder& f) {
                      // The name says .xls but the content is a web page. The reason speaks of the
                      // page, so the content decides how such a file is read.
                      WriteBytes(f / "x.xls", "<html><body><p>No data</p></body></html>");
                      return f / "x.xls";
                    },
                    "the page holds no table"},
        BadFileCase{"encrypted .xls",
                    [](const TempFolder& f) { return Copy(f, "sheets/encrypted.xls", "x.xls"); },
                    "the workbook is encrypted (password protected)"},
        BadFileCase{
            "encrypted .xlsx",
            [](const TempFolder& f) { return Copy(f, "sheets/encrypted-agile.xlsx", "x.xlsx"); },
            "the workbook is encrypted (password protected)"},
        BadFileCase{"parts claiming gigabytes",
                    [](const TempFolder& f) {
                      // The size is 16 bytes short of 2 GiB, past the bound of 1 GiB that applies
                      // when no options are given. The refusal names the package relationships, so
                      // it comes before a sheet is reached.
                      testing::WriteZipBombXlsx(f / "bomb.xlsx", 0x7FFFFFF0u);
                      return f / "bomb.xlsx";
                    },
                    "part \"_rels/.rels\" expands to over 1 GiB (a zip bomb?)"},
        BadFileCase{"a part expanding past the bound",
                    [](const TempFolder& f) {
                      // The spaces after the sheet data are valid XML and add no cells, so the
                      // size alone is the reason for the refusal.
                      return Zip(f, MinimalXlsx(ManyCells(1) + std::string(300000, ' ')));
                    },
                    "part \"xl/worksheets/sheet1.xml\" expands to over 200,000 bytes (a zip bomb?)",
                    SmallLimits(200000, 1 << 30)},
        BadFileCase{"parts expanding past the bound together",
                    [](const TempFolder& f) { return Zip(f, MinimalXlsx(ManyCells(5000))); },
                    "the workbook expands to over 100,000 bytes (a zip bomb?)",
                    SmallLimits(1 << 30, 100000)},
        BadFileCase{"entity expansion",
                    [](const TempFolder& f) {
                      testing::WriteEntityExpansionXlsx(f / "w.xlsx");
                      return f / "w.xlsx";
                    },
                    "part \"xl/sharedStrings.xml\" declares an entity, which workbooks never do"},
        BadFileCase{"a zip that is no workbook",
                    [](const TempFolder& f) {
                      return Zip(f, {{"readme.txt", "hello"}});
                    },
                    "not an .xlsx workbook (no package relationships)"},
        BadFileCase{"a word processor's document named .xlsx",
                    [](const TempFolder& f) {
                      return Zip(f, {{"[Content_Types].xml", "<Types/>"},
                                     {"_rels/.rels", Relationships("word/document.xml")},
                                     {"word/document.xml",
                                      "<w:document xmlns:w=\"urn:w\"><w:body><w:p>hello</w:p>"
                                      "</w:body></w:document>"}});
                    },
                    "not an .xlsx workbook (it is another kind of document)"},
        BadFileCase{"an Excel binary workbook (.xlsb) named .xlsx",
                    [](const TempFolder& f) {
                      // The length is given because the third byte is zero; without it the string
                      // would end after two bytes.
                      return Zip(f, {{"[Content_Types].xml", "<Types/>"},
                                     {"_rels/.rels", Relationships("xl/workbook.bin")},
                                     {"xl/workbook.bin", std::string("\x83\x01\x00\x80", 4)}});
                    },
                    "the workbook is an Excel binary workbook (.xlsb), which is not read (save it "
                    "as .xlsx)"},
        BadFileCase{"no sheet",
                    [](const TempFolder& f) {
                      return Zip(f, MinimalXlsx("<sheetData/>", "", "", "<sheets/>"));
                    },
                    "the workbook has no sheet"},
        BadFileCase{"first sheet's part missing",
                    [](const TempFolder& f) {
                      auto parts = MinimalXlsx("<sheetData/>");
                      // The workbook still lists the sheet, which makes this a missing part and
                      // not a workbook without sheets, the case before.
                      std::erase_if(parts, [](const auto& p) {
                        return p.first == "xl/worksheets/sheet1.xml";
                      });
                      return Zip(f, parts);
                    },
                    "the workbook's first sheet is missing"},
        BadFileCase{"a shared string that does not exist",
                    [](const TempFolder& f) {
                      // The table holds one string, so 0 is the sole valid index.
                      return Zip(f, MinimalXlsx(
                                        "<sheetData><row><c t=\"s\"><v>7</v></c></row></sheetData>",
                                        "<si><t>x</t></si>"));
                    },
                    "the workbook is damaged (shared string \"7\" does not exist)"},
        BadFileCase{"a shared string whose part is missing",
                    [](const TempFolder& f) {
                      return Zip(f, Changed(MinimalXlsx("<sheetData><row><c t=\"s\"><v>0</v>"
                                                        "</c></row></sheetData>",
                                                        "<si><t>x</t></si>"),
                                            "xl/sharedStrings.xml", nullptr));
                    },
                    "the workbook is damaged (shared string \"0\" does not exist: the part "
                    "\"xl/sharedStrings.xml\" that holds them is missing)"},
        BadFileCase{
            "an entity in a sheet read by the fast scanner",
            [](const TempFolder& f) {
              // Nothing in the sheet refers to the entity: declaring it is enough to be refused.
              return Zip(f, Changed(MinimalXlsx("<sheetData/>"), "xl/worksheets/sheet1.xml",
                                    "<!DOCTYPE w [<!ENTITY e \"x\">]>"));
            },
            "part \"xl/worksheets/sheet1.xml\" declares an entity, which workbooks never do"},
        BadFileCase{"a document type inside the sheet",
                    [](const TempFolder& f) {
                      return Zip(f, MinimalXlsx("<sheetData><!DOCTYPE w></sheetData>"));
                    },
                    "the workbook is damaged (part \"xl/worksheets/sheet1.xml\": document type "
                    "declaration)"},
        BadFileCase{"a cell beyond the last column",
                    [](const TempFolder& f) {
                      // The last column is XFD: 24 * 676 + 6 * 26 + 4 = 16,384. XFE is the first
                      // one past it.
                      return Zip(
                          f, MinimalXlsx(
                                 "<sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData>"));
                    },
                    "the workbook is damaged (cell reference \"XFE1\")"},
        BadFileCase{"a row beyond the last row",
                    [](const TempFolder& f) {
                      // 1,048,576 is the last row, and a package case above reads a file that
                      // names it. One more is refused even though the row has no cells.
                      return Zip(f, MinimalXlsx("<sheetData><row r=\"1048577\"/></sheetData>"));
                    },
                    "the workbook is damaged (row number \"1048577\")"},
        BadFileCase{
            "a sheet that is not XML",
            [](const TempFolder& f) { return Zip(f, MinimalXlsx("<sheetData><row>")); },
            "the workbook is damaged (part \"xl/worksheets/sheet1.xml\": mismatched tag)"}));

}  // namespace
}  // namespace kestrin::sheets

namespace kestrin::sheets {
namespace {

// Damaged .xls files found by fuzzing: a string longer than its record, a
// record running past the stream's end, a broken sector table. Each is refused
// and the process carries on.
class DamagedXlsTest : public ::testing::TestWithParam<const char*> {};

// The parameter is a fixture path. After the refusal a good file is opened in the same process, so
// state left broken by the damaged one would show up here.
TEST_P(DamagedXlsTest, is_refused_without_harm) {
  EXPECT_EQ(RefusalOf(testing::FixturePath(GetParam())), "the workbook is damaged or truncated");
  auto book = OpenLoaded(testing::FixturePath("sheets/libreoffice.xls"));
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadText(7, 0), "101010101");
}

// The cases are plain C strings, which GoogleTest prints by itself, so no PrintTo is needed.
INSTANTIATE_TEST_SUITE_P(book, DamagedXlsTest,
                         ::testing::Values("sheets/string-past-its-record.xls",
                                           "sheets/record-past-the-stream.xls",
                                           "sheets/damaged-sector-table.xls"));

}  // namespace
}  // namespace kestrin::sheets
