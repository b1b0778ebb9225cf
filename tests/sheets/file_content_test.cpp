/*
 * Checks that a file's content, and not its name, settles how it is read. The checks go from the
 * inside out: raw leading bytes are handed to IdentifyHead, zip packages written to a temporary
 * folder go through IdentifyFile, and fixture workbooks saved under misleading names are opened
 * and read in full. The three table-driven suites keep their inputs and expectations in case
 * structs whose labels are printed when a case fails. Each test that writes files does so in a
 * TempFolder of its own, so no case sees the files of another.
 */
#include "sheets/file_content.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/book_opening.h"
#include "support/error_texts.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using namespace std::string_literals;
using testing::FixturePath;
using testing::IdentifyFile;
using testing::OpenLoaded;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteZip;

// Widens ASCII to UTF-16LE by putting a zero byte after each character: "1;" becomes 31 00 3B 00.
// It holds for ASCII only, since a byte from 80 up would not be its own UTF-16 code. The mark
// contains no NUL, so building the string from a plain literal keeps both of its bytes.
std::string Utf16Le(std::string_view ascii, bool mark) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (const char c : ascii) out += std::string{c, '\0'};
  return out;
}

// One leading stretch of a file and what must be made of it. The text field counts only when kind
// is kText, while text_with_nuls is checked for every case, so a case that leaves it out asserts
// that it is false.
struct HeadCase {
  const char* what;
  std::string head;
  ContentKind kind;
  std::string text = "";  // the head as UTF-8, for text
  bool text_with_nuls = false;
};

// GoogleTest finds this overload by the argument's type and prints the label; without it a failure
// would dump the struct's bytes.
void PrintTo(const HeadCase& c, std::ostream* out) { *out << c.what; }

class HeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(HeadTest, tells_the_kind_by_the_bytes) {
  const FileContent content = IdentifyHead(GetParam().head);
  EXPECT_EQ(content.kind, GetParam().kind);
  // The head is compared for text alone; a case of another kind makes no claim about what head
  // then holds.
  if (GetParam().kind == ContentKind::kText) {
    EXPECT_EQ(content.head, GetParam().text);
  }
  // Stands outside the branch because the cases that expect true are of kind kBinary: the flag
  // tells NUL-ridden text apart from other binary data.
  EXPECT_EQ(content.text_with_nuls, GetParam().text_with_nuls);
}

// Opens with the same XML declaration as the XHTML case, so the declaration cannot decide between
// the two kinds; what follows it has to.
const std::string kSpreadsheetXml =
    "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">";

// Heads with NUL bytes are built with an explicit length or the s suffix, as a plain literal would
// end at its first NUL. The records are sized by their own length field: 10 00 in the BIFF8 case
// means 16 bytes after a 4-byte header, and 8 + 12 bytes are given. In the refused BOF the field
// says 0x11, or 17, one more than that. The tab case starts with 09 00 just as the Excel 2.1 case
// does, so those two bytes alone prove nothing. An empty head counts as text.
INSTANTIATE_TEST_SUITE_P(
    file_content, HeadTest,
    ::testing::Values(
        HeadCase{"a compound file", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0'),
                 ContentKind::kXls},
        HeadCase{"an Excel 2.1 file", std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8),
                 ContentKind::kXls},
        HeadCase{"BIFF8 records without a compound file",
                 std::string("\x09\x08\x10\x00\x00\x06\x05\x00", 8) + std::string(12, '\0'),
                 ContentKind::kXls},
        HeadCase{"BIFF5 records behind a BOF of a length of its own",
                 std::string("\x09\x08\x06\x00\x00\x00\x10\x00\x00\x00", 10), ContentKind::kXls},
        HeadCase{"a BOF longer than any version's is no workbook",
                 std::string("\x09\x08\x11\x00\x00\x06\x10\x00", 8) + std::string(17, '\0'),
                 ContentKind::kBinary},
        HeadCase{"UTF-16 text starting with a tab is no Excel 2.1 file",
                 Utf16Le("\tName\r\n1\tA\r\n", false), ContentKind::kText, "\tName\r\n1\tA\r\n"},
        HeadCase{"a zip archive", std::string("PK\x03\x04\x14\x00", 6), ContentKind::kZip},
        HeadCase{"an empty zip archive", std::string("PK\x05\x06", 4) + std::string(18, '\0'),
                 ContentKind::kZip},
        HeadCase{"a web page", "<html><body><table><tr><td>1</td></tr></table>",
                 ContentKind::kHtml},
        HeadCase{"a web page with a doctype", "\r\n<!DOCTYPE html>\n<HTML>", ContentKind::kHtml},
        HeadCase{"Excel's own web page",
                 "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
                 "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">",
                 ContentKind::kHtml},
        HeadCase{"a bare table after a comment and a mark",
                 "\xEF\xBB\xBF <!-- exported -->\n<TABLE border=1>", ContentKind::kHtml},
        HeadCase{"XHTML", "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">",
                 ContentKind::kHtml},
        HeadCase{"a UTF-16 web page", Utf16Le("<html><table>", true), ContentKind::kHtml},
        HeadCase{"Excel 2003's XML Spreadsheet", kSpreadsheetXml, ContentKind::kSpreadsheetXml},
        HeadCase{"text", "TIN,Name\r\n123456789,ACME\r\n", ContentKind::kText,
                 "TIN,Name\r\n123456789,ACME\r\n"},
        HeadCase{"text that starts like a tag", "<TIN>,<Name>\n", ContentKind::kText,
                 "<TIN>,<Name>\n"},
        HeadCase{"Windows-1252 text", "1;123456789;MU\xD1OZ;\n", ContentKind::kText,
                 "1;123456789;MU\xC3\x91OZ;\n"},
        HeadCase{"UTF-16 text behind its mark", Utf16Le("1;123456789;ACME;\r\n", true),
                 ContentKind::kText, "1;123456789;ACME;\r\n"},
        HeadCase{"bytes of no kind", testing::NoiseBytes(4096), ContentKind::kBinary},
        HeadCase{"zeros", std::string(4096, '\0'), ContentKind::kBinary, "", true},
        HeadCase{"text with a NUL byte", "1;1010\0;ACME;\n"s, ContentKind::kBinary, "", true},
        HeadCase{"a web page with a NUL byte", "<html><table><tr><td>1\0</td></tr></table>"s,
                 ContentKind::kHtml},
        HeadCase{"nothing", "", ContentKind::kText, ""}));

TEST(file_content, a_head_cut_inside_a_character_keeps_the_text_utf8) {
  // The file goes on past the head, whose last character is cut in two.
  std::string head = "TIN,Name\n123456789,Zo\xC3\xAB\n";
  // Fills the head to exactly kHeadBytes: the text so far, a run of x, and one final C3, which
  // begins a two-byte UTF-8 character whose second byte lies beyond the head.
  head += std::string(kHeadBytes - head.size() - 1, 'x') + "\xC3";
  const FileContent content = IdentifyHead(head);
  EXPECT_EQ(content.kind, ContentKind::kText);
  // The unfinished last line is dropped whole, the x run along with the half character. The C3 AB
  // kept from the second line shows that the stray C3 did not make the head pass for Windows-1252,
  // which would have turned those two bytes into four.
  EXPECT_EQ(content.head, "TIN,Name\n123456789,Zo\xC3\xAB\n");
}

// The parts of a zip, as names with their contents, and the kind they must add up to.
struct PackageCase {
  const char* what;
  testing::Parts parts;
  ContentKind kind;
};

void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.what; }

class PackageKindTest : public ::testing::TestWithParam<PackageCase> {};

// Each package is saved as p.xls, a name that fits none of the expected kinds, so a right answer
// can come from the parts alone.
TEST_P(PackageKindTest, tells_the_kind_by_the_parts) {
  TempFolder folder;
  WriteZip(folder / "p.xls", GetParam().parts);
  auto content = IdentifyFile(folder / "p.xls");
  // Stops here when a Failure came back, because std::get on the wrong alternative would throw.
  ASSERT_TRUE(std::holds_alternative<FileContent>(content));
  EXPECT_EQ(std::get<FileContent>(content).kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    file_content, PackageKindTest,
    ::testing::Values(
        PackageCase{"an .xlsx package", testing::MinimalXlsx("<sheetData/>"), ContentKind::kXlsx},
        PackageCase{"an OpenDocument spreadsheet",
                    {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                     {"content.xml", "<x/>"}},
                    ContentKind::kOds},
        PackageCase{"another OpenDocument (its reader refuses it)",
                    {{"mimetype", "application/vnd.oasis.opendocument.text"}},
                    ContentKind::kOds},
        PackageCase{"a zip of something else", {{"readme.txt", "hello"}}, ContentKind::kZip}));

TEST(file_content, a_file_that_cannot_be_read_says_why) {
  TempFolder folder;
  testing::MakeFolder(folder / "d.xls");
  // Takes the Failure out of the result and words it as a sentence. Had the file been identified
  // after all, std::get would throw and the test would fail.
  const auto reason = [](const std::variant<FileContent, Failure>& content) {
    return Sentence(std::get<Failure>(content));
  };
  EXPECT_EQ(reason(IdentifyFile(folder / "missing.xls")), testing::kNoSuchFile);
  EXPECT_EQ(reason(IdentifyFile(folder / "d.xls")), testing::kIsAFolder);
}

// Each workbook read under every name a list may have: its content, not its
// name, picks the reader, as in Excel and LibreOffice.
struct MislabelledCase {
  const char* fixture;
  const char* name;
};

void PrintTo(const MislabelledCase& c, std::ostream* out) { *out << c.fixture << " as " << c.name; }

class MislabelledTest : public ::testing::TestWithParam<MislabelledCase> {};

// The three fixtures carry the same values at these two places, so one pair of expectations serves
// every format. The second has letters outside ASCII and so checks the decoding too.
TEST_P(MislabelledTest, is_read_by_what_it_is) {
  TempFolder folder;
  WriteBytes(folder / GetParam().name, ReadBytes(FixturePath(GetParam().fixture)));
  auto book = OpenLoaded(folder / GetParam().name);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->GetSheet(0)->ReadText(7, 0), "101010101");
  EXPECT_EQ(book->GetSheet(0)->ReadText(13, 1), "Zo\xC3\xAB Caf\xC3\xA9");
}

// Three fixtures, each under three names that belong to something else. The upper-case XLSX covers
// an extension in capitals.
INSTANTIATE_TEST_SUITE_P(file_content, MislabelledTest,
                         ::testing::Values(MislabelledCase{"sheets/libreoffice.xls", "payees.xlsx"},
                                           MislabelledCase{"sheets/libreoffice.xls", "payees.ods"},
                                           MislabelledCase{"sheets/libreoffice.xls", "payees.csv"},
                                           MislabelledCase{"sheets/libreoffice.xlsx", "payees.xls"},
                                           MislabelledCase{"sheets/libreoffice.xlsx", "payees.ods"},
                                           MislabelledCase{"sheets/libreoffice.xlsx", "payees.txt"},
                                           MislabelledCase{"sheets/libreoffice.ods", "payees.xls"},
                                           MislabelledCase{"sheets/libreoffice.ods", "payees.XLSX"},
                                           MislabelledCase{"sheets/libreoffice.ods",
                                                           "payees.csv"}));

}  // namespace
}  // namespace kestrin::sheets
