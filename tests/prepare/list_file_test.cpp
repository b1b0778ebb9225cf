/*
 * Checks the loading of a payee list from a file into rows, where the bytes decide how it is read
 * and the extension only says what was expected. Each loading test writes its bytes into a
 * temporary folder, loads them and looks at the LoadedList or the Failure that comes back. RowsOf
 * flattens the rows to text, so that one expected list can serve several formats. Other tests pin
 * the shape of a payee line, the reasons for refusing a file and the line numbers of rows. The
 * last group loads through a counting file system to show that a list is opened once and each byte
 * read once.
 */
#include "prepare/list_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/input/file_digest.h"
#include "common/system/path_parts.h"
#include "support/biff_bytes.h"
#include "support/compound_file_bytes.h"
#include "support/counting_file_system.h"
#include "support/error_texts.h"
#include "support/scripted_passwords.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin {
namespace {

using testing::FixturePath;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// Joins type, TIN and name with "|". An empty field leaves nothing between the bars, as in
// "3||Boolean". Line numbers are left out, so the same payees compare equal whether or not a
// header row stood above them.
Lines RowsOf(const PayeeRows& rows) {
  Lines lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lines.push_back(std::string(rows.type(i)) + "|" + std::string(rows.tin(i)) + "|" +
                    std::string(rows.name(i)));
  }
  return lines;
}

// UTF-8 text in UTF-16LE (behind the mark Excel's "Unicode Text" has) or in
// UTF-32BE without a mark.
std::string Utf16Le(std::u16string_view text) {
  // The mark is written low byte first, like every unit after it: U+00EB becomes EB 00.
  std::string out = "\xFF\xFE";
  // The braces make a string of exactly two chars, so the zero high byte of plain letters is kept;
  // a C string would end there.
  for (const char16_t c : text)
    out += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return out;
}

std::string Utf32Be(std::u32string_view text) {
  std::string out;
  // Code points end at U+10FFFF, so the highest byte is zero for each character: "A" becomes 00 00
  // 00 41. With no mark in front, the encoding has to be told from such bytes alone.
  for (const char32_t c : text) {
    out += std::string{'\0', static_cast<char>(c >> 16), static_cast<char>((c >> 8) & 0xFF),
                       static_cast<char>(c & 0xFF)};
  }
  return out;
}

// `bytes` is a function so that a fixture is read when its case runs, not while the cases are
// being registered. `name` matters for its extension, which sets the kind the loader is told to
// expect.
struct ListCase {
  const char* what;
  const char* name;
  std::function<std::string()> bytes;
  const char* read_as;  // "" when the name told the truth
  Lines rows;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

// Loads the list as a run does: the kind its name says, the reader its bytes.
std::variant<LoadedList, Failure> Load(const std::string& folder, const std::string& name) {
  const ListKind* named = FindListKind(GetFileExtension(name));
  // ASSERT macros need a function returning void, so the failure is only recorded here and the
  // call goes on. The first kind then stands in, which keeps the null pointer from being
  // dereferenced.
  if (named == nullptr) ADD_FAILURE() << name << " names no kind of list";
  return LoadListFile(JoinPath(folder, name), name, named != nullptr ? *named : kListKinds[0]);
}

class ListFileTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListFileTest, reads_the_list_by_what_it_is_and_says_so) {
  TempFolder folder;
  WriteBytes(folder / GetParam().name, GetParam().bytes());
  auto loaded = Load(folder.path(), GetParam().name);
  // The message is evaluated only when the check fails, and then the variant holds a Failure, so
  // std::get cannot throw.
  ASSERT_TRUE(std::holds_alternative<LoadedList>(loaded)) << Sentence(std::get<Failure>(loaded));
  const LoadedList& list = std::get<LoadedList>(loaded);
  EXPECT_EQ(list.read_as, GetParam().read_as);
  EXPECT_EQ(RowsOf(list.rows), GetParam().rows);
}

// What LibreOffice's workbooks of the edge-case list hold, row by row
// (tests/prepare/sheet_list_test.cpp says why each reads so).
const Lines kEdgeCaseRows = {"3|12345678|Short Number Co",
                             "1|123456789|Ein Company",
                             "2|123456789|Jane Roe",
                             "3|123456789|Spaced Tin",
                             "3|3/5/2024|Dated Cell",
                             "3|101010101|Text Formula",
                             "3|202020202|Number Formula",
                             "3|1234567890|Ten Digits",
                             "3|98765432101234|Big Number",
                             "1|12.7|Negative",
                             "3|303030303|Grouped",
                             "3|404040404|Zo\xC3\xAB Caf\xC3\xA9",
                             "3||Boolean",
                             "3|12/25/2024|Christmas",
                             "3|505050505.99|Decimal"};
// These rows state their type themselves. Names are expected in UTF-8 whatever the encoding of the
// file.
const Lines kTwoPayees = {"1|101010101|ACME", "2|202020202|Zo\xC3\xAB Roe"};
// A sheet without a type column gives the bare 101010101 type 3, while the hyphens of 202-02-0202
// mark it as type 2 and are then dropped. This is why the first row differs from the one in
// kTwoPayees.
const Lines kTwoSheetRows = {"3|101010101|ACME", "2|202020202|Zo\xC3\xAB Roe"};

// Another encoding alone is no mismatch: UTF-16 and UTF-32 text lists under .txt keep `read_as`
// empty. Another kind of content is one, even under .txt, where tab-separated cells are reported
// as a sheet. The .csv saved as .xlsx holds EB as a single byte, which is not valid UTF-8 there,
// yet the name has to come out the same as in the other cases.
INSTANTIATE_TEST_SUITE_P(
    list_file, ListFileTest,
    ::testing::Values(
        ListCase{"a text list", "payees.txt",
                 [] { return "1;101010101;ACME;\r\n2;202020202;Zo\xC3\xAB Roe;\r\n"; }, "",
                 kTwoPayees},
        ListCase{"a UTF-16 text list", "payees.txt",
                 [] { return Utf16Le(u"1;101010101;ACME;\r\n2;202020202;Zo\u00EB Roe;\r\n"); }, "",
                 kTwoPayees},
        ListCase{"a UTF-32 text list without a mark", "payees.txt",
                 [] { return Utf32Be(U"1;101010101;ACME;\n2;202020202;Zo\u00EB Roe;\n"); }, "",
                 kTwoPayees},
        ListCase{"Excel's Unicode Text saved as .txt: a sheet", "payees.txt",
                 [] {
                   // The comma in the header must not turn this into a comma-separated list, and
                   // the quotes around the second name must not reach the row.
                   return Utf16Le(
                       u"TIN\tName, Last\r\n101010101\tACME\r\n"
                       u"202-02-0202\t\"Zo\u00EB Roe\"\r\n");
                 },
                 "a tab-separated list named payees.txt", kTwoSheetRows},
        ListCase{"a text list saved as .xls", "payees.xls",
                 [] {
                   // The mark must not become part of the first row's type. The literal is split
                   // after it because a hex escape takes in every hex digit that follows, so
                   // "\xBF1" would be read as a single escape.
                   return "\xEF\xBB\xBF"
                          "1;101010101;ACME;\n2;202020202;Zo\xC3\xAB Roe;\n";
                 },
                 "a text list named payees.xls", kTwoPayees},
        ListCase{"a .csv list saved as .xlsx", "payees.xlsx",
                 [] { return "TIN,Name\n101010101,ACME\n202-02-0202,Zo\xEB Roe\n"; },
                 "a comma-separated list named payees.xlsx", kTwoSheetRows},
        ListCase{"a semicolon .csv list saved as .ods", "payees.ods",
                 [] { return "TIN;Name\n101010101;ACME\n202-02-0202;Zo\xC3\xAB Roe\n"; },
                 "a semicolon-separated list named payees.ods", kTwoSheetRows},
        ListCase{
            "a UTF-16 .csv list", "payees.csv",
            [] { return Utf16Le(u"TIN,Name\r\n101010101,ACME\r\n202-02-0202,Zo\u00EB Roe\r\n"); },
            "", kTwoSheetRows},
        ListCase{"a web page saved as .csv", "payees.csv",
                 [] {
                   // The `th` cells serve as the header row, and the entity has to be decoded to
                   // the same two UTF-8 bytes the other formats give.
                   return "<table><tr><th>TIN</th><th>Name</th></tr><tr><td>101010101</td>"
                          "<td>ACME</td></tr><tr><td>202-02-0202</td><td>Zo&euml; Roe</td></tr>"
                          "</table>";
                 },
                 "an HTML table named payees.csv", kTwoSheetRows},
        ListCase{"an .xlsx workbook saved as .xls",
                 "payees.xls",
                 [] { return ReadBytes(FixturePath("sheets/openpyxl.xlsx")); },
                 "an .xlsx workbook named payees.xls",
                 {"3|12345678|Short Number Co", "1|123456789|Ein Company", "2|123456789|Jane Roe",
                  "3|123456789|Spaced Tin", "3|3/5/2024|Dated Cell", "3|1234567890|Ten Digits",
                  "3|101010101|Zo\xC3\xAB Caf\xC3\xA9"}},
        ListCase{"an .xls workbook saved as .txt", "payees.txt",
                 [] { return ReadBytes(FixturePath("sheets/libreoffice.xls")); },
                 "an .xls workbook named payees.txt", kEdgeCaseRows},
        ListCase{"an .ods workbook saved as .xlsx", "payees.xlsx",
                 [] { return ReadBytes(FixturePath("sheets/libreoffice.ods")); },
                 "an .ods workbook named payees.xlsx", kEdgeCaseRows},
        ListCase{"an .xlsx workbook saved as .csv", "payees.csv",
                 [] { return ReadBytes(FixturePath("sheets/libreoffice.xlsx")); },
                 "an .xlsx workbook named payees.csv", kEdgeCaseRows}));

// The edge-case list exported by LibreOffice as a web page named .xls and as
// Unicode Text: every cell reads as the text the export shows.
TEST(list_file, exports_by_libreoffice_read_as_the_text_they_show) {
  // These exports hold formatted text where the workbooks hold typed cells, so some rows differ
  // from kEdgeCaseRows: the date is 03/05/2024 instead of 3/5/2024, the grouped number keeps its
  // commas, and the boolean gives TRUE instead of an empty TIN.
  const Lines shown = {"3|12345678|Short Number Co",
                       "1|123456789|Ein Company",
                       "2|123456789|Jane Roe",
                       "3|123456789|Spaced Tin",
                       "3|03/05/2024|Dated Cell",
                       "3|101010101|Text Formula",
                       "3|202020202|Number Formula",
                       "3|1234567890|Ten Digits",
                       "3|98765432101234|Big Number",
                       "1|12.7|Negative",
                       "3|303,030,303|Grouped",
                       "3|404040404|Zo\xC3\xAB Caf\xC3\xA9",
                       "3|TRUE|Boolean",
                       "3|December25,2024|Christmas",
                       "3|No.505050505.99|Decimal"};
  struct Case {
    const char* fixture;
    const char* name;
    const char* read_as;
  };
  // Both exports are held to the same rows, whether they arrive as a page or as tab-separated
  // text. Each gets a folder of its own, so neither load can meet the other's file.
  for (const Case& c :
       {Case{"sheets/libreoffice-page.xls", "payees.xls", "an HTML table named payees.xls"},
        Case{"sheets/libreoffice-unicode.txt", "payees.txt",
             "a tab-separated list named payees.txt"}}) {
    TempFolder folder;
    WriteBytes(folder / c.name, ReadBytes(FixturePath(c.fixture)));
    auto loaded = Load(folder.path(), c.name);
    ASSERT_TRUE(std::holds_alternative<LoadedList>(loaded)) << Sentence(std::get<Failure>(loaded));
    EXPECT_EQ(std::get<LoadedList>(loaded).read_as, c.read_as);
    EXPECT_EQ(RowsOf(std::get<LoadedList>(loaded).rows), shown) << c.fixture;
  }
}

TEST(list_file, a_payee_line_has_a_type_of_one_character_and_two_more_fields) {
  EXPECT_TRUE(IsPayeeLine("1;123456789;ACME;"));
  // The closing semicolon is optional.
  EXPECT_TRUE(IsPayeeLine("3;123456789;NO LAST SEMICOLON"));
  // The type is measured in characters, not bytes: C3 89 is the single letter É in UTF-8.
  EXPECT_TRUE(IsPayeeLine("\xC3\x89;123456789;TYPE OF TWO BYTES;"));
  // Fails twice over, with a type of three characters and only one field after it. The next line
  // has enough fields and fails on its type alone, so a header row is not taken for a payee.
  EXPECT_FALSE(IsPayeeLine("TIN;Name"));
  EXPECT_FALSE(IsPayeeLine("TYPE;TIN;NAME;"));
  EXPECT_FALSE(IsPayeeLine("1,123456789,ACME"));
  EXPECT_FALSE(IsPayeeLine(""));
}

// What is none of the kinds a list can be is refused, naming the file and
// why, whatever its name; so is what cannot be read at all.
TEST(list_file, a_file_that_is_no_list_is_refused_with_the_reason) {
  using Write = std::function<void(const std::string& path)>;
  // The content is captured by value, because the returned function runs later, when the argument
  // may be gone.
  const auto bytes = [](const std::string& content) {
    return Write([content](const std::string& path) { WriteBytes(path, content); });
  };
  struct Case {
    const char* what;
    const char* name;
    Write write;  // none: the file is missing
    const char* reason;
  };
  const std::string noise = testing::NoiseBytes(3000);
  // A first line shaped like a payee is not enough to pass as a text list; the bytes after it
  // still make the file binary data.
  const std::string shaped = "1;123456789;\x01\x7F;\n";  // a payee line, then noise
  // For bytes that fit no kind, the reason follows the name: the same noise is "not a .csv list"
  // or "not an .xls workbook" depending on the extension. Where the content is recognized but
  // unusable, as with the XML spreadsheet or the page without a table, the reason describes the
  // content instead.
  const Case cases[] = {
      {"missing", "missing.xls", nullptr, testing::kNoSuchFile},
      {"binary data named .txt", "payees.txt", bytes(shaped + noise),
       "not a text list (it holds binary data, not text)"},
      {"binary data named .csv", "payees.csv", bytes(noise),
       "not a .csv list (it holds binary data, not text)"},
      {"binary data named .xls", "payees.xls", bytes(noise), "not an .xls workbook"},
      {"a zip archive named .ods", "payees.ods",
       [](const std::string& path) {
         testing::WriteZip(path, {{"readme.txt", "hello"}});
       },
       "not an .ods workbook (no content part)"},
      {"Excel 2003's XML Spreadsheet named .xlsx", "payees.xlsx",
       bytes("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n<Workbook/>"),
       "the workbook is an Excel 2003 XML spreadsheet, which is not read (save it as .xlsx)"},
      {"a web page without a table named .xls", "payees.xls",
       bytes("<html><body>none</body></html>"), "the page holds no table"},
      {"an empty file named .xlsx", "payees.xlsx", bytes(""), "the file is empty"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // The missing case has an empty std::function, and calling that would throw.
    if (c.write) c.write(folder / c.name);
    auto loaded = Load(folder.path(), c.name);
    ASSERT_TRUE(std::holds_alternative<Failure>(loaded)) << c.what;
    // Compares the whole sentence, path included. The `/` binds tighter than `+`, so the path is
    // joined before the text is put around it.
    EXPECT_EQ(Sentence(std::get<Failure>(loaded)),
              "cannot read \"" + folder / c.name + "\": " + c.reason)
        << c.what;
  }
}

// A Unicode text list keeps every row's own line number, blank lines counted,
// as a list in one-byte text does.
TEST(list_file, rows_of_a_utf16_text_list_keep_their_line_numbers) {
  TempFolder folder;
  WriteBytes(folder / "payees.txt",
             Utf16Le(u"1;101010101;ACME;\r\n\r\n  \r\n2;202020202;Zo\u00EB;\r\n"));
  auto loaded = Load(folder.path(), "payees.txt");
  ASSERT_TRUE(std::holds_alternative<LoadedList>(loaded)) << Sentence(std::get<Failure>(loaded));
  const PayeeRows& rows = std::get<LoadedList>(loaded).rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.line(0), 1u);
  EXPECT_EQ(rows.line(1), 4u);
  EXPECT_EQ(rows.name(1), "Zo\xC3\xAB");
}

// One list of each kind, read as a run reads it: the file is opened once,
// and each of its bytes read once, to tell what it is, to read its rows and
// to hash it for the report.
struct OpeningCase {
  const char* what;
  const char* name;
  std::function<std::string()> bytes;
  bool protected_by_password = false;
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.what; }

// A list of `rows` rows as text, `line` each ("%" its number), behind `first`.
std::string ManyLines(const std::string& first, const std::string& line, int rows) {
  // With "1;%;PAYEE;\r\n" a finished line has 20 bytes, so 20000 rows make 400,000 bytes.
  std::string text = first;
  for (int r = 0; r < rows; ++r) {
    // A fresh copy for each row, because the replacement below uses up the "%". `line` has to
    // contain one: without it find returns npos, and replace throws.
    std::string row = line;
    // Starting at 100000000 keeps every number at nine digits, as a TIN has, and makes each row
    // different.
    row.replace(row.find('%'), 1, std::to_string(100000000 + r));
    text += row;
  }
  return text;
}

// An .xls of `rows` rows of numbers, in a compound file of many sectors.
std::string ManyRowsXls(std::uint16_t rows) {
  // One record for each row, so the stream grows with `rows`. The counter has the same 16 bits as
  // the limit and stops at it without wrapping.
  testing::BiffRecordList cells;
  for (std::uint16_t r = 0; r < rows; ++r) {
    cells.emplace_back(0x0203, testing::CellHead(r, 0, 0) + testing::Le64(100000000 + r));
  }
  return testing::CompoundFileBytes(
      {{"Workbook", testing::BiffWorkbookStream({}, {testing::BiffSheet{0, 0x0010, cells}})}});
}

class OneOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OneOpeningTest, opens_the_list_once_and_reads_each_byte_once) {
  const OpeningCase& c = GetParam();
  TempFolder folder;
  // Kept for the checks below, which compare the hash and the byte count with exactly what was
  // written.
  const std::string bytes = c.bytes();
  WriteBytes(folder / c.name, bytes);
  // The list is written without going through this file system, so only the loader's own opens and
  // reads are counted.
  const testing::CountingFileSystem fs;
  testing::ScriptedPasswords passwords({"kestrin"});
  // Dereferenced at once, so the name in each case has to end in an extension that FindListKind
  // knows.
  const ListKind& named = *FindListKind(GetFileExtension(c.name));
  // An unprotected list gets a null pointer and so has to load without a source of passwords.
  auto loaded = LoadListFile(folder / c.name, c.name, named, {}, fs,
                             c.protected_by_password ? &passwords : nullptr);
  ASSERT_TRUE(std::holds_alternative<LoadedList>(loaded)) << Sentence(std::get<Failure>(loaded));
  // Keeps a load that succeeds with no rows from passing on its counts alone.
  EXPECT_GT(std::get<LoadedList>(loaded).rows.size(), 0u);
  // The hash is that of the file as stored, so for a protected workbook it covers the encrypted
  // bytes, not the content behind them.
  EXPECT_EQ(std::get<LoadedList>(loaded).sha256, Sha256Hex(bytes));
  EXPECT_EQ(fs.Opens(folder / c.name), 1);
  // This check and the next one need each other. The right total alone could hide one byte read
  // twice and another skipped; with none read twice, a total equal to the file's size means each
  // byte was read exactly once.
  EXPECT_EQ(fs.ReadTwice(folder / c.name), std::vector<std::uint64_t>{});
  EXPECT_EQ(fs.BytesRead(folder / c.name), bytes.size());
}

// Small files could pass by fitting into a single read, so text, .csv and .xls also come in large
// versions. In the Windows-1252 case the one byte outside ASCII is in the second line, and the
// 60000 rows after it are plain ASCII. The protected workbooks take the path through decryption
// and are held to the same counts.
INSTANTIATE_TEST_SUITE_P(
    list_file, OneOpeningTest,
    ::testing::Values(
        OpeningCase{"a text list", "payees.txt",
                    [] { return ReadBytes(FixturePath("prepare/mixed.txt")); }},
        OpeningCase{"a text list of many pieces", "payees.txt",
                    [] { return ManyLines("", "1;%;PAYEE;\r\n", 20000); }},
        OpeningCase{"a .csv", "payees.csv",
                    [] { return ReadBytes(FixturePath("prepare/payees.csv")); }},
        OpeningCase{"a .csv of many pieces", "payees.csv",
                    [] { return ManyLines("TIN,Name\r\n", "%,Caf\xC3\xA9 Payee\r\n", 60000); }},
        OpeningCase{"a Windows-1252 .csv of many pieces", "payees.csv",
                    [] { return ManyLines("TIN,Name\r\n1,Caf\xE9\r\n", "%,Payee\r\n", 60000); }},
        OpeningCase{"an .xls", "payees.xls",
                    [] { return ReadBytes(FixturePath("sheets/libreoffice.xls")); }},
        OpeningCase{"an .xls of many sectors", "payees.xls", [] { return ManyRowsXls(3000); }},
        OpeningCase{"an .xlsx", "payees.xlsx",
                    [] { return ReadBytes(FixturePath("sheets/libreoffice.xlsx")); }},
        OpeningCase{"an .ods", "payees.ods",
                    [] { return ReadBytes(FixturePath("sheets/libreoffice.ods")); }},
        OpeningCase{"a web page", "payees.xls",
                    [] { return ReadBytes(FixturePath("sheets/libreoffice-page.xls")); }},
        OpeningCase{"a password-protected .xlsx", "payees.xlsx",
                    [] { return ReadBytes(FixturePath("sheets/encrypted-agile.xlsx")); }, true},
        OpeningCase{"a password-protected .xls", "payees.xls",
                    [] { return ReadBytes(FixturePath("sheets/encrypted.xls")); }, true}));

}  // namespace
}  // namespace kestrin
