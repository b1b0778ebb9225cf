#include "sheets/book.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::MinimalXlsx;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteZip;

std::unique_ptr<Book> Open(const std::string& path, const LoadOptions& options = {}) {
  auto opened = OpenBook(path, options);
  if (auto* error = std::get_if<BookError>(&opened)) {
    ADD_FAILURE() << path << ": " << error->reason;
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<Book>>(opened));
}

std::string ReasonFor(const std::string& path, const LoadOptions& options = {}) {
  auto opened = OpenBook(path, options);
  if (auto* error = std::get_if<BookError>(&opened)) return error->reason;
  return "(opened)";
}

TEST(book, xlsx_cells_of_every_kind_from_a_constant_memory_writer) {
  auto book = Open(FixturePath("sheets/xlsxwriter-inline.xlsx"));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(book->GetSheet(1), nullptr);  // only the first sheet is read
  EXPECT_EQ(sheet->EndRow(), 9u);
  EXPECT_EQ(sheet->ReadText(0, 0), "TIN");
  EXPECT_EQ(sheet->ReadText(1, 1), "Rich Text Name");  // inline rich text, runs joined
  EXPECT_EQ(sheet->KindOf(2, 0), CellKind::kText);     // a formula's string result
  EXPECT_EQ(sheet->ReadText(2, 0), "101010101");
  EXPECT_EQ(sheet->KindOf(3, 0), CellKind::kNumber);  // a formula's number result
  EXPECT_EQ(sheet->ReadNumber(3, 0), 202020202);
  EXPECT_TRUE(sheet->IsDate(4, 0));
  EXPECT_EQ(sheet->KindOf(5, 0), CellKind::kEmpty);
  EXPECT_FALSE(sheet->IsDate(6, 0));
  EXPECT_EQ(sheet->KindOf(7, 0), CellKind::kBoolean);
  EXPECT_EQ(sheet->KindOf(8, 0), CellKind::kError);
  EXPECT_FALSE(book->uses_1904_dates());
}

TEST(book, xls_formula_results_are_read) {
  auto book = Open(FixturePath("sheets/libreoffice.xls"));
  ASSERT_TRUE(book);
  const Sheet* sheet = book->GetSheet(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->KindOf(7, 0), CellKind::kText);
  EXPECT_EQ(sheet->ReadText(7, 0), "101010101");
  EXPECT_EQ(sheet->KindOf(8, 0), CellKind::kNumber);
  EXPECT_EQ(sheet->ReadNumber(8, 0), 202020202);
  EXPECT_TRUE(sheet->IsDate(5, 0));
  EXPECT_EQ(sheet->KindOf(14, 0), CellKind::kBoolean);
  EXPECT_EQ(sheet->ReadText(13, 1), "Zo\xC3\xAB Caf\xC3\xA9");
}

TEST(book, the_1904_date_system_is_the_workbooks_own) {
  for (const char* name : {"sheets/libreoffice-1904.xls", "sheets/libreoffice-1904.xlsx",
                           "sheets/openpyxl-1904.xlsx", "sheets/xlsxwriter-1904.xlsx"}) {
    auto book = Open(FixturePath(name));
    ASSERT_TRUE(book) << name;
    EXPECT_TRUE(book->uses_1904_dates()) << name;
    int year = 0, month = 0, day = 0;
    ASSERT_TRUE(book->SplitDate(0, &year, &month, &day));
    EXPECT_EQ(year * 10000 + month * 100 + day, 19040101) << name;
  }
}

TEST(book, columns_beyond_the_kept_ones_are_dropped_but_count_for_rows) {
  TempFolder folder;
  WriteZip(folder / "w.xlsx",
           MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                       "<row r=\"4\"><c r=\"C4\"><v>3</v></c></row></sheetData>"));
  LoadOptions options;
  options.columns = 2;
  auto book = Open(folder / "w.xlsx", options);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->EndRow(), 4u);
  EXPECT_EQ(book->GetSheet(0)->KindOf(3, 2), CellKind::kEmpty);
}

// Packages written by hand for what the real writers above do not show.
struct PackageCase {
  const char* what;
  testing::Parts parts;
  std::function<void(const Sheet&)> check;
};

void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.what; }

class PackageTest : public ::testing::TestWithParam<PackageCase> {};

TEST_P(PackageTest, reads_the_cells) {
  TempFolder folder;
  WriteZip(folder / "w.xlsx", GetParam().parts);
  auto book = Open(folder / "w.xlsx");
  ASSERT_TRUE(book);
  GetParam().check(*book->GetSheet(0));
}

const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

INSTANTIATE_TEST_SUITE_P(
    book, PackageTest,
    ::testing::Values(
        PackageCase{
            "cells without references follow each other",
            MinimalXlsx("<sheetData><row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>5</v></c>"
                        "</row><row><c><v>7</v></c></row></sheetData>"),
            [](const Sheet& s) {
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
              EXPECT_EQ(s.ReadText(0, 0), "\xE6\xBC\xA2");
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
              EXPECT_TRUE(s.IsDate(0, 0));
              EXPECT_FALSE(s.IsDate(0, 1));
              EXPECT_TRUE(s.IsDate(0, 2));
              EXPECT_TRUE(s.IsDate(0, 3));
              EXPECT_EQ(s.ReadNumber(0, 3), 45356);
              EXPECT_FALSE(s.IsDate(0, 4));  // a style that does not exist
            }},
        PackageCase{
            "empty values and odd numbers",
            MinimalXlsx("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\"><v></v></c>"
                        "<c r=\"C1\"><v>nan</v></c><c r=\"D1\"><v>1e400</v></c>"
                        "<c r=\"E1\"><v>-2.5E3</v></c></row></sheetData>"),
            [](const Sheet& s) {
              EXPECT_EQ(s.KindOf(0, 0), CellKind::kBlank);
              EXPECT_EQ(s.KindOf(0, 1), CellKind::kBlank);
              EXPECT_EQ(s.KindOf(0, 2), CellKind::kError);
              EXPECT_EQ(s.KindOf(0, 3), CellKind::kError);
              EXPECT_EQ(s.ReadNumber(0, 4), -2500);
            }}));

TEST(book, absolute_part_paths_lead_to_the_first_sheet) {
  auto book = Open(FixturePath("sheets/absolute-paths.xlsx"));
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadText(1, 1), "Absolute Paths");
}

// Files that are not workbooks, or hostile ones: each is refused with its
// reason, never read half-way.
struct BadFileCase {
  const char* what;
  std::function<std::string(const TempFolder&)> make;  // returns the path
  const char* reason;
  LoadOptions options = {};
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.what; }

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, is_refused_with_its_reason) {
  TempFolder folder;
  const std::string path = GetParam().make(folder);
  EXPECT_EQ(ReasonFor(path, GetParam().options), GetParam().reason);
}

std::string Copy(const TempFolder& folder, const char* fixture, const char* name) {
  WriteBytes(folder / name, ReadBytes(FixturePath(fixture)));
  return folder / name;
}

std::string Truncated(const TempFolder& folder, const char* fixture, const char* name) {
  const std::string bytes = ReadBytes(FixturePath(fixture));
  WriteBytes(folder / name, bytes.substr(0, bytes.size() / 2));
  return folder / name;
}

std::string Zip(const TempFolder& folder, const testing::Parts& parts) {
  WriteZip(folder / "w.xlsx", parts);
  return folder / "w.xlsx";
}

LoadOptions SmallLimits(std::uint64_t part, std::uint64_t total) {
  LoadOptions options;
  options.max_part_bytes = part;
  options.max_total_bytes = total;
  return options;
}

std::string ManyCells(std::size_t rows) {
  std::string xml = "<sheetData>";
  for (std::size_t r = 1; r <= rows; ++r) {
    xml += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
           "\"><v>1</v></c></row>";
  }
  return xml + "</sheetData>";
}

const char* kLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
    "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
    "<sst><si><t>&lol3;</t></si></sst>";

INSTANTIATE_TEST_SUITE_P(
    book, BadFileTest,
    ::testing::Values(
        BadFileCase{"missing", [](const TempFolder& f) { return f / "missing.xlsx"; },
                    "No such file or directory"},
        BadFileCase{"a folder",
                    [](const TempFolder& f) {
                      ::mkdir((f / "d.xls").c_str(), 0755);
                      return f / "d.xls";
                    },
                    "Is a directory"},
        BadFileCase{"empty",
                    [](const TempFolder& f) {
                      WriteBytes(f / "e.xlsx", "");
                      return f / "e.xlsx";
                    },
                    "the file is empty"},
        BadFileCase{"random bytes as .xlsx",
                    [](const TempFolder& f) {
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
        BadFileCase{".xls renamed .xlsx",
                    [](const TempFolder& f) { return Copy(f, "sheets/libreoffice.xls", "x.xlsx"); },
                    "not an .xlsx workbook (it looks like an .xls workbook)"},
        BadFileCase{".xlsx renamed .xls",
                    [](const TempFolder& f) { return Copy(f, "sheets/libreoffice.xlsx", "x.xls"); },
                    "not an .xls workbook (it looks like an .xlsx workbook)"},
        BadFileCase{"encrypted .xls",
                    [](const TempFolder& f) { return Copy(f, "sheets/encrypted.xls", "x.xls"); },
                    "the workbook is encrypted (password protected)"},
        BadFileCase{"encrypted .xlsx",
                    [](const TempFolder& f) {
                      testing::WriteEncryptedXlsxContainer(f / "x.xlsx");
                      return f / "x.xlsx";
                    },
                    "the workbook is encrypted (password protected)"},
        BadFileCase{"parts claiming gigabytes",
                    [](const TempFolder& f) {
                      const std::string plain = Zip(f, MinimalXlsx("<sheetData/>"));
                      WriteBytes(f / "bomb.xlsx",
                                 testing::ClaimHugeParts(ReadBytes(plain), 0x7FFFFFF0u));
                      return f / "bomb.xlsx";
                    },
                    "part \"_rels/.rels\" expands to over 1024 MiB (a zip bomb?)"},
        BadFileCase{"a part expanding past the bound",
                    [](const TempFolder& f) {
                      return Zip(f, MinimalXlsx(ManyCells(1) + std::string(300000, ' ')));
                    },
                    "part \"xl/worksheets/sheet1.xml\" expands to over 0 MiB (a zip bomb?)",
                    SmallLimits(200000, 1 << 30)},
        BadFileCase{"parts expanding past the bound together",
                    [](const TempFolder& f) { return Zip(f, MinimalXlsx(ManyCells(5000))); },
                    "the workbook expands to over 0 MiB (a zip bomb?)",
                    SmallLimits(1 << 30, 100000)},
        BadFileCase{
            "entity expansion",
            [](const TempFolder& f) {
              auto parts = MinimalXlsx("<sheetData/>", "<si><t>x</t></si>");
              for (auto& [name, content] : parts) {
                if (name == "xl/sharedStrings.xml") content = kLaughs;
              }
              return Zip(f, parts);
            },
            "part \"xl/sharedStrings.xml\" declares a document type, which workbooks never do"},
        BadFileCase{"a zip that is no workbook",
                    [](const TempFolder& f) {
                      return Zip(f, {{"readme.txt", "hello"}});
                    },
                    "not an .xlsx workbook (no package relationships)"},
        BadFileCase{"no sheet",
                    [](const TempFolder& f) {
                      return Zip(f, MinimalXlsx("<sheetData/>", "", "", "<sheets/>"));
                    },
                    "the workbook has no sheet"},
        BadFileCase{"first sheet's part missing",
                    [](const TempFolder& f) {
                      auto parts = MinimalXlsx("<sheetData/>");
                      std::erase_if(parts, [](const auto& p) {
                        return p.first == "xl/worksheets/sheet1.xml";
                      });
                      return Zip(f, parts);
                    },
                    "the workbook's first sheet is missing"},
        BadFileCase{"a shared string that does not exist",
                    [](const TempFolder& f) {
                      return Zip(f, MinimalXlsx(
                                        "<sheetData><row><c t=\"s\"><v>7</v></c></row></sheetData>",
                                        "<si><t>x</t></si>"));
                    },
                    "the workbook is damaged (shared string \"7\" does not exist)"},
        BadFileCase{"a cell beyond the last column",
                    [](const TempFolder& f) {
                      return Zip(
                          f, MinimalXlsx(
                                 "<sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData>"));
                    },
                    "the workbook is damaged (cell reference \"XFE1\")"},
        BadFileCase{"a row beyond the last row",
                    [](const TempFolder& f) {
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

TEST_P(DamagedXlsTest, is_refused_without_harm) {
  EXPECT_EQ(ReasonFor(testing::FixturePath(GetParam())), "the workbook is damaged or truncated");
  auto book = Open(testing::FixturePath("sheets/libreoffice.xls"));
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadText(7, 0), "101010101");
}

INSTANTIATE_TEST_SUITE_P(book, DamagedXlsTest,
                         ::testing::Values("sheets/string-past-its-record.xls",
                                           "sheets/record-past-the-stream.xls",
                                           "sheets/damaged-sector-table.xls"));

}  // namespace
}  // namespace kestrin::sheets
