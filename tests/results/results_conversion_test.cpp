/*
 * Runs whole results conversions in temporary folders and checks what they leave behind: the
 * messages and errors sent to a recording sink, the returned summary, the folder's entries and the
 * workbook itself. Convert and ConvertWith are the common way in; tests with several parts, an
 * empty path or a missing output folder call RunConversion directly. Cells are compared by
 * CheckWorkbook only where Python is at hand, while the other checks run regardless. Failures are
 * provoked from outside, by a substituted FileSystem, by a progress object that asks to stop, or
 * by two global flags that make wrapped library calls return null. Tests that expect a refusal or
 * a failure mostly plant the bytes "earlier workbook" first and look for them unchanged
 * afterwards.
 */
#include "results/results_conversion.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "common/failure.h"
#include "common/input/file_digest.h"
#include "common/input/input_limits.h"
#include "common/system/path_parts.h"
#include "sheets/book.h"
#include "support/book_opening.h"
#include "support/error_texts.h"
#include "support/failing_file_system.h"
#include "support/recording_progress.h"
#include "support/recording_sink.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "workbook_checker.h"

// Two of the library's calls, wrapped at link time so that tests can make
// them give nothing; otherwise they go to the real library.
namespace {
// These flags sit in the global unnamed namespace so that both the wrappers below and the tests in
// kestrin see them. They last for the whole process: a test that sets one must clear it right
// after its conversion, or the following tests get null from the library too. They are plain
// bools, so change them only while no other thread is converting.
bool g_no_workbook = false;
bool g_no_sheet = false;
}  // namespace
// The linker's wrap option pairs these names: a call to workbook_new_opt goes to the __wrap_
// function, and __real_workbook_new_opt leads to the library's own. Without that option for both
// symbols the __real_ names stay undefined and the program does not link. C linkage is needed
// because the linker matches the plain, unmangled names.
extern "C" lxw_workbook* __real_workbook_new_opt(const char* filename,
                                                 lxw_workbook_options* options);
extern "C" lxw_workbook* __wrap_workbook_new_opt(const char* filename,
                                                 lxw_workbook_options* options) {
  return g_no_workbook ? nullptr : __real_workbook_new_opt(filename, options);
}
extern "C" lxw_worksheet* __real_workbook_add_worksheet(lxw_workbook* workbook, const char* name);
// The signature has to repeat the library's exactly: with C linkage the linker compares names only
// and would not notice a parameter that differs.
extern "C" lxw_worksheet* __wrap_workbook_add_worksheet(lxw_workbook* workbook, const char* name) {
  return g_no_sheet ? nullptr : __real_workbook_add_worksheet(workbook, name);
}

namespace kestrin {
namespace {

using namespace std::string_literals;
using testing::CheckWorkbook;
using testing::Exists;
using testing::FailingFileSystem;
using testing::ReadBytes;
using testing::RecordingProgress;
using testing::RecordingSink;
using testing::SheetRow;
using testing::TempFolder;
using testing::WorkbookFacts;
using testing::WriteBytes;
using Lines = std::vector<std::string>;
using Rows = std::vector<SheetRow>;

// An expected row keeps this apart from an empty text. An empty results line, for instance, is
// expected as {kNo, "", "", kNo}: neither a type nor a code cell, but empty texts for TIN and
// name.
constexpr std::nullopt_t kNo = std::nullopt;  // no cell
// The workbook has this one name whatever the results file is called, so two conversions into one
// folder aim at the same file. In the expected folder listings it comes before "results.txt",
// because an upper-case "T" sorts before a lower-case "r".
const std::string kWorkbook = "Tin Match Results.xlsx";

// D0 to D8 are the full texts expected in the code column, one for each result code. They are
// spelled out here and not taken from the conversion, so a changed wording there makes these cases
// fail until both agree.
const std::string D0 = "0: TIN and Name combination matches IRS records.";
const std::string D1 = "1: TIN was missing or TIN not 9-digit numeric.";
const std::string D2 = "2: TIN entered is not currently issued.";
const std::string D3 = "3: TIN and Name combination does not match IRS records.";
const std::string D4 =
    "4: Invalid TIN Matching request (i.e., contains alphas, special characters)";
const std::string D5 = "5: Duplicate TIN Matching request.";
const std::string D6 = "6: TIN and Name combination matches IRS SSN records.";
const std::string D7 = "7: TIN and Name combination matches IRS EIN records.";
const std::string D8 = "8: TIN and Name combination matches IRS SSN and EIN records.";

struct Outcome {
  ConversionSummary summary;
  RecordingSink sink;
};

// The folder part of `path` becomes the input's folder, so the workbook lands beside the results
// file unless options.output_folder names another one. SplitPath also hands back the file name,
// which is not needed here. The sink is a member of the returned Outcome, so the caller can still
// look at the messages when the conversion is over.
Outcome Convert(const std::string& path, const ConversionOptions& options = {}) {
  ConversionInput input{path, {}};
  std::string file_name;
  SplitPath(path, &input.folder, &file_name);
  Outcome run;
  run.summary = RunConversion(input, run.sink, options);
  return run;
}

// The options hold only a pointer to `fs`, so the file system has to outlive the call; the tests
// keep it as a local variable of their own.
Outcome ConvertWith(const std::string& path, const FileSystem& fs) {
  ConversionOptions options;
  options.file_system = &fs;
  return Convert(path, options);
}

// The summary must name these results files, with their size, SHA-256 and
// modification time.
WorkbookFacts FromFiles(std::vector<std::string> results_files) {
  WorkbookFacts facts;
  facts.results_files = std::move(results_files);
  return facts;
}

// `results` is a std::string and not a const char* because some cases contain NUL bytes, which the
// "..."s literals carry along; a C string would end at the first one. `rows` has one entry for
// each results line, in the order of the file, empty lines included.
struct WorkbookCase {
  const char* what;
  std::string results;
  Rows rows;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. A failure then shows the case by its short description instead of a dump of the struct's
// bytes. The other PrintTo functions here do the same.
void PrintTo(const WorkbookCase& c, std::ostream* out) { *out << c.what; }

class WorkbookTest : public ::testing::TestWithParam<WorkbookCase> {};

TEST_P(WorkbookTest, openpyxl_reads_the_expected_cells) {
  const WorkbookCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / "results.txt", c.results);
  const Outcome run = Convert(folder / "results.txt");
  // A failed conversion may have left no workbook, so the test ends here and prints the errors
  // instead of going on to check cells.
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}))
      << ::testing::PrintToString(run.sink.errors);
  if (testing::kPythonAtHand) {
    EXPECT_EQ(CheckWorkbook(folder / kWorkbook, c.rows, FromFiles({folder / "results.txt"})), "");
  }
  // The library's temporary files and ours are gone.
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "results.txt"}));
}

// Long, yet below the 32767 characters a cell can hold, so this name is expected back whole; the
// case with 40000 characters covers the cut.
const std::string kLongName(10000, 'L');

// Short lines show how the fields overlap. In "2" the first character gives the type and the whole
// line is the code, so SSN and D2 both appear; "0" gives D0 without a type. The Windows-1252 case
// mixes both encodings in one file, so the encoding cannot be settled once for the whole file.
// Some literals are split because a hex escape takes every hex digit after it: "\x07B" would be
// the single character 0x7B, not a bell and a "B".
INSTANTIATE_TEST_SUITE_P(
    results_conversion, WorkbookTest,
    ::testing::Values(
        WorkbookCase{"well-formed lines",
                     "1;101010101;ACME SUPPLY;0\n2;202020202;JANE ROE;3\n3;303030303;ANY CO;7\n",
                     {{"EIN", "101010101", "ACME SUPPLY", D0},
                      {"SSN", "202020202", "JANE ROE", D3},
                      {"UNKNOWN", "303030303", "ANY CO", D7}}},
        WorkbookCase{
            "every result code with its fill",
            "1;1;A;0\n1;1;A;1\n1;1;A;2\n1;1;A;3\n1;1;A;4\n1;1;A;5\n1;1;A;6\n1;1;A;7\n1;1;A;8\n",
            {{"EIN", "1", "A", D0},
             {"EIN", "1", "A", D1},
             {"EIN", "1", "A", D2},
             {"EIN", "1", "A", D3},
             {"EIN", "1", "A", D4},
             {"EIN", "1", "A", D5},
             {"EIN", "1", "A", D6},
             {"EIN", "1", "A", D7},
             {"EIN", "1", "A", D8}}},
        WorkbookCase{"codes and types outside the tables leave their cells out",
                     "1;101010101;A;9\n1;101010101;B;10\n1;101010101;C;0 \n1;101010101;D;0;\n"
                     "4;101010101;E;0\nA;101010101;F;0\n 1;101010101;G;0\n1;101010101;H;\n",
                     {{"EIN", "101010101", "A", kNo},
                      {"EIN", "101010101", "B", kNo},
                      {"EIN", "101010101", "C", kNo},
                      // Five fields: the fourth is the account number, the last empty.
                      {"EIN", "101010101", "D", kNo, "0"},
                      {kNo, "101010101", "E", D0},
                      {kNo, "101010101", "F", D0},
                      {kNo, "101010101", "G", D0},
                      {"EIN", "101010101", "H", kNo}}},
        WorkbookCase{"short lines are cut by the same rules",
                     "1;101010101;ACME\nACME;4\n2\n0\n9\n",
                     {{"EIN", "101010101", "", kNo},
                      {kNo, "", "ACME", D4},
                      {"SSN", "", "", D2},
                      {kNo, "", "", D0},
                      {kNo, "", "", kNo}}},
        WorkbookCase{
            "an empty line keeps its row",
            "1;101010101;A;0\n\n2;202020202;B;1\n",
            {{"EIN", "101010101", "A", D0}, {kNo, "", "", kNo}, {"SSN", "202020202", "B", D1}}},
        WorkbookCase{"the account number of five fields goes into column E",
                     "1;101010101;ACME SUPPLY;ACCT7;0\n2;202020202;JANE ROE;3\n"
                     "3;303030303;ANY CO;;6\n1;404040404;B;A 1;4;MORE\n",
                     {{"EIN", "101010101", "ACME SUPPLY", D0, "ACCT7"},
                      {"SSN", "202020202", "JANE ROE", D3},
                      {"UNKNOWN", "303030303", "ANY CO", D6},
                      // A sixth field makes the code no code.
                      {"EIN", "404040404", "B", kNo, "A 1"}}},
        WorkbookCase{"CR LF, a last line without LF and a byte-order mark",
                     "\xEF\xBB\xBF"
                     "1;101010101;A;0\r\n2;202020202;B;6\r\n3;303030303;C;8",
                     {{"EIN", "101010101", "A", D0},
                      {"SSN", "202020202", "B", D6},
                      {"UNKNOWN", "303030303", "C", D8}}},
        WorkbookCase{"texts that look like formulas stay texts",
                     "1;=1+2;=SUM(A1:A9);0\n1;+1;-1;0\n1;@A;=HYPERLINK(\"http://x\");0\n",
                     {{"EIN", "=1+2", "=SUM(A1:A9)", D0},
                      {"EIN", "+1", "-1", D0},
                      {"EIN", "@A", "=HYPERLINK(\"http://x\")", D0}}},
        WorkbookCase{"Windows-1252 bytes and UTF-8 both read",
                     "2;101010101;O\x92NEIL \xC9LISE;0\n2;101010101;M\xC3\xBCLLER \xE2\x82\xAC;0\n",
                     {{"SSN", "101010101", "O\xE2\x80\x99NEIL \xC3\x89LISE", D0},
                      {"SSN", "101010101", "M\xC3\xBCLLER \xE2\x82\xAC", D0}}},
        // openpyxl shows the workbook's own _xHHHH_ spelling; Excel decodes it.
        WorkbookCase{"characters XML forbids are escaped or replaced",
                     "1;1\x01\x1F;A\x07"
                     "B\x0B"
                     "C;0\n1;NUL\0X;_x0041_;0\n"s,
                     {{"EIN", "1_x0001__x001F_", "A_x0007_B_x000B_C", D0},
                      {"EIN", "NUL\xEF\xBF\xBDX", "_x005F_x0041_", D0}}},
        WorkbookCase{"lines ended by a CR alone, as Excel for Mac saves text",
                     "1;101010101;A;0\r2;202020202;B;3\r\r3;303030303;C;7\r",
                     {{"EIN", "101010101", "A", D0},
                      {"SSN", "202020202", "B", D3},
                      {kNo, "", "", kNo},
                      {"UNKNOWN", "303030303", "C", D7}}},
        WorkbookCase{"texts over the cell limit are cut to it",
                     "1;101010101;" + std::string(40000, 'N') + ";0\n",
                     {{"EIN", "101010101", std::string(32767, 'N'), D0}}},
        WorkbookCase{"a mixed file of every kind of line",
                     "1;101010101;ACME SUPPLY;0\r\n"
                     "2;202020202;O\x92NEIL \xC9LISE;3\r\n"
                     "garbage line\r\n"
                     "3;303030303;TAB\tBELL\x07;7\r\n"
                     "\r\n"
                     "1;404040404;" +
                         kLongName +
                         ";6\r\n"
                         "1;505050505;=HYPERLINK(\"x\");5;extra\r\n"
                         "9;12;NUL\0HERE;8\r\n"s,
                     {{"EIN", "101010101", "ACME SUPPLY", D0},
                      {"SSN", "202020202", "O\xE2\x80\x99NEIL \xC3\x89LISE", D3},
                      {kNo, "", "", kNo},
                      {"UNKNOWN", "303030303", "TAB\tBELL_x0007_", D7},
                      {kNo, "", "", kNo},
                      {"EIN", "404040404", kLongName, D6},
                      {"EIN", "505050505", "=HYPERLINK(\"x\")", kNo, "5"},
                      {kNo, "12", "NUL\xEF\xBF\xBDHERE", D8}}}));

// Ten million characters stay below the 16 MiB bound on a line, so the file must be accepted. The
// name is cut to 32767 characters for its cell, but the code behind it still has to be found in
// the full line.
TEST(results_conversion, a_line_of_any_length_is_read_whole) {
  TempFolder folder;
  // The code sits behind a name far longer than any line buffer.
  WriteBytes(folder / "results.txt",
             "1;101010101;" + std::string(10'000'000, 'N') + ";3\n2;2;B;0\n");
  const Outcome run = Convert(folder / "results.txt");
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(run.summary.lines, 2u);
  // lines_by_code is indexed by the code itself, so element 3 counts the lines with code 3. Only
  // the long line has it; the second line has code 0.
  EXPECT_EQ(run.summary.lines_by_code[3], 1u);
  if (testing::kPythonAtHand) {
    EXPECT_EQ(CheckWorkbook(folder / kWorkbook, {{"EIN", "101010101", std::string(32767, 'N'), D3},
                                                 {"SSN", "2", "B", D0}}),
              "");
  }
}

TEST(results_conversion, names_that_look_like_escapes_read_back_as_they_were) {
  TempFolder folder;
  // Spreadsheet programs decode "_xHHHH_" in any text, and the library writes
  // a control character as one: "_x004F" before \x1F must not read back as "O".
  const std::vector<std::string> names = {"_x0041_", "_x004F\x1F", "A_x0042_\x01C", "_x004F\t"};
  std::string results;
  // Two of the names show the rule. "_x0041_" comes back unchanged only if its own underscore is
  // escaped, as "_x005F_x0041_". "_x004F\t" needs no escape, because XML allows a tab and nothing
  // after "_x004F" completes the pattern.
  for (const std::string& name : names) results += "1;101010101;" + name + ";0\n";
  WriteBytes(folder / "results.txt", results);
  ASSERT_TRUE(Convert(folder / "results.txt").summary.ready);
  // This reads the workbook back with the program's own reader, which decodes the escapes, so the
  // check does not depend on Python.
  auto opened = testing::OpenBook(folder / kWorkbook);
  // std::get throws if the variant holds the other alternative, so what came back is checked
  // before the sheet is taken out of it.
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<sheets::Book>>(opened));
  // The book is owned by the unique_ptr inside `opened`, which therefore has to stay alive as long
  // as `sheet` is used.
  const sheets::Sheet* sheet = std::get<std::unique_ptr<sheets::Book>>(opened)->GetSheet(0);
  // Results lines start at sheet row 1, so row 1 holds names[0]. Column 2, counted from 0, is the
  // name, after the type and the TIN.
  for (std::uint32_t row = 1; row <= names.size(); ++row) {
    EXPECT_EQ(sheet->ReadText(row, 2), names[row - 1]);
  }
}

TEST(results_conversion, summary_counts_lines_by_code) {
  TempFolder folder;
  // Seven lines, the empty one included: code 0 twice, codes 3, 7 and 8 once each, and two without
  // a code, the empty line and the one ending in "x". The counts by code add up to 5, and with the
  // 2 lines without a code they make the 7 in summary.lines.
  WriteBytes(folder / "results.txt", "1;1;A;0\n1;1;A;0\n1;1;A;3\n1;1;A;7\n\n1;1;A;x\n1;1;A;8\n");
  const Outcome run = Convert(folder / "results.txt");
  EXPECT_TRUE(run.summary.ready);
  EXPECT_EQ(run.summary.lines, 7u);
  EXPECT_EQ(run.summary.lines_by_code, (std::array<std::size_t, 9>{2, 0, 0, 1, 0, 0, 0, 1, 1}));
  EXPECT_EQ(run.summary.lines_without_code, 2u);
  EXPECT_EQ(run.summary.workbook_path, folder / kWorkbook);
}

// The reason a readable text file is refused with. It follows the file's path in the error, so the
// tests put the whole sentence together from both.
const char* const kNoCode =
    "no line carries a result code 0 to 8 in its last field: is it the service's results file?";

// --- joined to the payee list ---

using testing::JoinedList;
using testing::ListFollowUpRow;

// The conversion builds this step around the reason that PreparedPayees hands to AddReason, with
// "Not sent, " before it and the advice after it. A change to either literal has to be made in the
// other too.
const char* const kRemovedStep =
    "Not sent, removed by the TIN quality pass (1. TIN QUALITY. in Potential Errors.txt): "
    "correct the row and match it again";
const char* const kNoAnswerStep =
    "Sent, but no results line answers it: match it again (is a results part missing?)";

// A list as a preparation leaves it (prepare/row_outcomes.h), written to
// `path` so that the summary can give its SHA-256: rows sent, one with its
// account number cleaned and one with its name, one left out for its TIN,
// one removed, one that no results line will answer.
PreparedList PreparedPayees(const std::string& path) {
  // The bytes on disk are not a payee list at all. The rows reach the conversion through the
  // PreparedList object, and the file is there for its path and its SHA-256.
  WriteBytes(path, "the list's bytes\n");
  PreparedList list;
  list.path = path;
  list.sha256 = Sha256Hex(ReadBytes(path));
  list.Add(1, "1", "101010101", "ACME SUPPLY", "ACCT 7");
  // The list says "ACCT 7" and the service was sent "ACCT7". A results line that carries "ACCT7"
  // must still find this row, so the join has to know the account number as it was sent.
  list.MarkSent(0, "101010101", "ACME SUPPLY", "ACCT7");
  list.Add(2, "2", "202020202", "JANE ROE", "");
  list.Add(3, "1", "101010101", "ACME AGAIN", "");
  list.MarkSameTin(2, 0);
  list.Add(4, "2", "12345", "SHORT TIN", "");
  list.MarkRemoved(3, list.AddReason("removed by the TIN quality pass (1. TIN QUALITY. in "
                                     "Potential Errors.txt)"));
  list.Add(6, "3", "303030303", "NORTH LLC", "");
  // The name is split after its accented letter because "e" is a hex digit: in one piece the
  // escape would run on into the next letter. The name as sent, marked below, has neither the
  // accent nor the apostrophe.
  list.Add(8, "2", "404040404",
           "Ren\xC3\xA9"
           "e O'Dupont",
           "");
  list.MarkSent(5, "404040404", "Renee ODupont", "");
  return list;
}

// The results of a list sent in two parts come back as two files: one
// workbook holds both, each line on the row of the list it answers; the
// follow-up sheet lists the lines of codes 1 to 5 with the list's lines, then
// the rows not sent and why, then the row sent that no line answers.
TEST(results_conversion, results_in_two_parts_are_joined_to_the_list_in_one_workbook) {
  TempFolder folder;
  const PreparedList list = PreparedPayees(folder / "payees.txt");
  // By account number; by TIN and name (as the service may spell it); the
  // name as it was sent; a line the list has no row for; an empty line.
  WriteBytes(folder / "part 1.txt",
             "1;101010101;ACME SUPPLY;ACCT7;3\r\n2;202020202;jane roe;0\r\n");
  WriteBytes(folder / "part 2.txt",
             "2;404040404;Renee ODupont;1\r\n1;909090909;STRANGER;2\r\n\r\n");
  ConversionOptions options;
  options.list = &list;
  // The first part is the input's path and the others follow in the list of further parts. The
  // workbook's rows come in that order, the lines of part 1 before those of part 2.
  ConversionInput input{folder / "part 1.txt", folder.path(), {folder / "part 2.txt"}};
  Outcome run;
  run.summary = RunConversion(input, run.sink, options);
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}))
      << ::testing::PrintToString(run.sink.errors);

  EXPECT_EQ(run.summary.lines, 5u);
  EXPECT_EQ(run.summary.results_paths, (Lines{folder / "part 1.txt", folder / "part 2.txt"}));
  EXPECT_EQ(run.summary.list_path, folder / "payees.txt");
  EXPECT_EQ(run.summary.join.list_rows, 6u);
  EXPECT_EQ(run.summary.join.rows_not_sent, 2u);
  EXPECT_EQ(run.summary.join.rows_without_result, 1u);
  EXPECT_EQ(run.summary.join.lines_without_list_row, 1u);
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "part 1.txt", "part 2.txt", "payees.txt"}));
  if (!testing::kPythonAtHand) return;
  WorkbookFacts facts = FromFiles({folder / "part 1.txt", folder / "part 2.txt"});
  // The last number in each follow-up row is the row's line in the list: 3, 4 and 6.
  facts.list = JoinedList{
      folder / "payees.txt",
      6,
      2,
      1,
      1,
      {{"not sent", "101010101", "ACME AGAIN", "", "Same TIN as line 1: answered there, code 3", 3},
       {"not sent", "12345", "SHORT TIN", "", kRemovedStep, 4},
       {"no answer", "303030303", "NORTH LLC", "", kNoAnswerStep, 6}}};
  EXPECT_EQ(CheckWorkbook(folder / kWorkbook,
                          {{"EIN", "101010101", "ACME SUPPLY", D3, "ACCT7", "1", "ACME SUPPLY"},
                           {"SSN", "202020202", "jane roe", D0, kNo, "2", "JANE ROE"},
                           {"SSN", "404040404", "Renee ODupont", D1, kNo, "8",
                            "Ren\xC3\xA9"
                            "e O'Dupont"},
                           {"EIN", "909090909", "STRANGER", D2, kNo, kNo, kNo},
                           {kNo, "", "", kNo}},
                          facts),
            "");
}

// Every row answered and every line a match: the follow-up sheet says that
// there is nothing to do, in one row.
TEST(results_conversion, a_joined_list_with_nothing_to_follow_up_says_so) {
  TempFolder folder;
  PreparedList list;
  list.path = folder / "payees.txt";
  WriteBytes(list.path, "1;101010101;ACME SUPPLY;\n");
  list.sha256 = Sha256Hex(ReadBytes(list.path));
  // The row is left unmarked, so it counts as sent, and the single results line answers it with
  // code 0. All three problem counts are therefore 0 and no follow-up rows are expected.
  list.Add(1, "1", "101010101", "ACME SUPPLY", "");
  WriteBytes(folder / "results.txt", "1;101010101;ACME SUPPLY;0\n");
  ConversionOptions options;
  options.list = &list;
  const Outcome run = Convert(folder / "results.txt", options);
  ASSERT_TRUE(run.summary.ready) << ::testing::PrintToString(run.sink.errors);
  if (!testing::kPythonAtHand) return;
  WorkbookFacts facts = FromFiles({folder / "results.txt"});
  facts.list = JoinedList{folder / "payees.txt", 1, 0, 0, 0, {}};
  EXPECT_EQ(
      CheckWorkbook(folder / kWorkbook,
                    {{"EIN", "101010101", "ACME SUPPLY", D0, kNo, "1", "ACME SUPPLY"}}, facts),
      "");
}

// A part that is no results file refuses the whole conversion, naming it.
TEST(results_conversion, a_part_that_is_no_results_file_writes_nothing) {
  TempFolder folder;
  // The first part would convert by itself, so the refusal can come only from the second, whose
  // code field is empty as in a file made for upload. The error must name that file and not the
  // first one.
  WriteBytes(folder / "part 1.txt", "1;101010101;ACME SUPPLY;0\n");
  WriteBytes(folder / "upload.txt", "1;101010101;ACME SUPPLY;\n");
  WriteBytes(folder / kWorkbook, "earlier workbook");
  Outcome run;
  run.summary =
      RunConversion({folder / "part 1.txt", folder.path(), {folder / "upload.txt"}}, run.sink);
  EXPECT_EQ(run.sink.errors,
            (Lines{"cannot convert \"" + folder / "upload.txt" + "\": " + kNoCode}));
  EXPECT_FALSE(run.summary.ready);
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
}

// What is not the service's results file is refused: nothing written, an
// earlier workbook kept.
struct RefusedCase {
  // `bytes` is a std::string because several cases contain NULs. `reason` is only the end of the
  // error; the test puts the file's path in front of it.
  const char* what;
  std::string bytes;
  const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.what; }

class RefusedResultsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedResultsTest, names_the_file_and_the_reason_and_writes_nothing) {
  const RefusedCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / "results.txt", c.bytes);
  WriteBytes(folder / kWorkbook, "earlier workbook");
  const Outcome run = Convert(folder / "results.txt");
  EXPECT_EQ(run.sink.errors,
            (Lines{"cannot convert \"" + folder / "results.txt" + "\": " + c.reason}));
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "results.txt"}));
}

// The workbook cases also hold a well-formed line with code 0, so the first bytes must decide
// before any line counts as a result. The UTF-16 text is written in pieces because "\0" directly
// before a digit would read as one octal escape, "\01" for example. In the binary case 300 NULs
// stand on each side of a good line, far more than the single stray NUL that the next test
// accepts.
INSTANTIATE_TEST_SUITE_P(
    results_conversion, RefusedResultsTest,
    ::testing::Values(
        RefusedCase{"the upload file", "1;101010101;ACME SUPPLY;\r\n2;202020202;JANE ROE;\r\n"s,
                    kNoCode},
        RefusedCase{"an empty file", ""s, kNoCode}, RefusedCase{"a lone line feed", "\n"s, kNoCode},
        RefusedCase{"codes outside 0 to 8", "1;1;A;9\n1;1;A;x\n1;1;A;0 \n"s, kNoCode},
        // Their first bytes, and lines that would look like results.
        RefusedCase{"a workbook", "PK\x03\x04\x14\0\0\0\x08\0\n1;1;A;0\n"s,
                    "it is a workbook or zip archive, not a text file"},
        RefusedCase{"an .xls workbook", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\n1;1;A;0\n"s,
                    "it is an .xls workbook or another Office file, not a text file"},
        RefusedCase{"UTF-16 text",
                    "\xFF\xFE"
                    "1\0;\0"
                    "1\0;\0A\0;\0"
                    "0\0\n\0"s,
                    "it is UTF-16 text, which is not read: save it as UTF-8"},
        RefusedCase{"binary", std::string(300, '\0') + "1;1;A;0\n" + std::string(300, '\0'),
                    "it is not a text file"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) {
      // GoogleTest allows only letters, digits and underscores in a test name, and each name must
      // be unique within the suite. "an .xls workbook" becomes "an__xls_workbook", so two
      // descriptions that differ only in punctuation would collide.
      std::string name;
      for (const char c : std::string(param.param.what)) name += std::isalnum(c) ? c : '_';
      return name;
    });

// One coded line among others is enough, and a stray NUL does not make a
// text file binary.
TEST(results_conversion, one_line_with_a_result_code_makes_a_results_file) {
  TempFolder folder;
  // The first line has no valid code and the last one is empty, so the middle line alone makes
  // this a results file, in spite of the NUL in its name.
  WriteBytes(folder / "results.txt", "1;1;A;x\n1;1;A\0B;8\n\n"s);
  const Outcome run = Convert(folder / "results.txt");
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(run.summary.lines_by_code[8], 1u);
}

TEST(results_conversion, empty_path_says_select_a_file_first_and_writes_nothing) {
  TempFolder folder;
  RecordingSink sink;
  // The folder exists and can be written to, so only the empty path stops the conversion. It is
  // answered with a message and not with an error.
  const ConversionSummary summary = RunConversion({"", folder.path()}, sink);
  EXPECT_EQ(sink.messages, (Lines{"Select a file first"}));
  EXPECT_TRUE(sink.errors.empty());
  EXPECT_FALSE(summary.ready);
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(results_conversion, a_second_conversion_replaces_the_workbook) {
  TempFolder folder;
  // The first file has two rows and the second has one, so a workbook that kept anything of the
  // earlier conversion would show a row too many.
  WriteBytes(folder / "results.txt", "1;1;A;0\n1;2;B;0\n");
  Convert(folder / "results.txt");
  WriteBytes(folder / "results.txt", "2;3;C;5\n");
  const Outcome run = Convert(folder / "results.txt");
  EXPECT_TRUE(run.summary.ready);
  if (testing::kPythonAtHand) {
    EXPECT_EQ(CheckWorkbook(folder / kWorkbook, {{"SSN", "3", "C", D5}}), "");
  }
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything and get
// the folder as their argument. An empty path from it means that this system cannot make such a
// file, and the test is skipped.
struct UnreadableCase {
  const char* what;
  std::string (*make)(const TempFolder&);  // returns the path to convert
  const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.what; }

class UnreadableResultsTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableResultsTest, names_the_file_and_the_reason_and_writes_nothing) {
  const UnreadableCase& c = GetParam();
  TempFolder folder;
  const std::string path = c.make(folder);
  if (path.empty()) GTEST_SKIP() << "Windows has no FIFOs among its files";
  WriteBytes(folder / kWorkbook, "earlier workbook");
  // Each case leaves something different in the folder, from nothing at all to a subfolder or a
  // pipe. The entries are therefore compared with this snapshot, taken after the earlier workbook
  // is in place.
  const auto before = folder.Entries();
  const Outcome run = Convert(path);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot read \"" + path + "\": " + c.reason}));
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(folder.Entries(), before);
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
}

// A plain open of a FIFO for reading waits for a writer, and there is none here, so the conversion
// has to recognise it without waiting or the test would hang. The 2 GB file is sparse: it has the
// size that must be refused but needs hardly any disk space.
INSTANTIATE_TEST_SUITE_P(
    results_conversion, UnreadableResultsTest,
    ::testing::Values(
        UnreadableCase{"missing", [](const TempFolder& f) { return f / "missing.txt"; },
                       testing::kNoSuchFile},
        UnreadableCase{"a folder",
                       [](const TempFolder& f) { return testing::MakeFolder(f / "results"); },
                       testing::kIsAFolder},
        UnreadableCase{"a fifo",
                       [](const TempFolder& f) { return testing::MakeFifo(f / "pipe.txt"); },
                       "not a regular file"},
        UnreadableCase{
            "2 GB sparse",
            [](const TempFolder& f) { return testing::WriteSparseFile(f / "results.txt"); },
            "file too large (over 1 GiB)"},
        UnreadableCase{"a line past the bound",
                       [](const TempFolder& f) {
                         // "1;1;" and ";0" add six bytes to a name that is already kMaxLineBytes
                         // long, so the second line goes over the bound while the file stays far
                         // below 1 GiB. The good first line shows that the error counts lines from
                         // 1.
                         WriteBytes(
                             f / "results.txt",
                             "1;101010101;A;0\n1;1;" + std::string(kMaxLineBytes, 'N') + ";0\n");
                         return f / "results.txt";
                       },
                       "line 2 is longer than 16 MiB, the most a line may hold"}));

// The library opens the workbook by its name: in a folder named in any
// letters it must land there, not beside a garbled copy of the folder's name.
TEST(results_conversion, a_workbook_lands_in_a_folder_named_in_any_letters) {
  TempFolder folder;
  const std::string dir = testing::MakeFolder(folder / "Pr\u00fcfung \u00c4rger");
  const std::string results = JoinPath(dir, "r\u00e9sultats.txt");
  WriteBytes(results, "1;101010101;Z\u00d6E;0\n");
  const Outcome run = Convert(results);
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(run.summary.workbook_path, JoinPath(dir, kWorkbook));
  EXPECT_EQ(testing::EntriesOf(dir), (Lines{kWorkbook, "r\u00e9sultats.txt"}));
  // A folder with a garbled name would show up here as a second entry.
  EXPECT_EQ(folder.Entries(), (Lines{"Pr\u00fcfung \u00c4rger"}));
  if (testing::kPythonAtHand) {
    EXPECT_EQ(CheckWorkbook(JoinPath(dir, kWorkbook), {{"EIN", "101010101", "Z\u00d6E", D0}}), "");
  }
}

TEST(results_conversion, a_results_file_named_like_the_workbook_is_read_before_it_is_replaced) {
  TempFolder folder;
  std::string results;
  // The input file is also the file to be replaced, so the results must be read to their end
  // before the new workbook takes the name. The TINs run from 100000000 to 100002999, all nine
  // digits and all different, so a lost or misplaced row shows in the comparison.
  for (int i = 0; i < 3000; ++i) results += "1;" + std::to_string(100000000 + i) + ";A;0\n";
  WriteBytes(folder / kWorkbook, results);
  const Outcome run = Convert(folder / kWorkbook);
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}))
      << ::testing::PrintToString(run.sink.errors);
  EXPECT_EQ(run.summary.lines, 3000u);
  EXPECT_EQ(run.summary.lines_by_code[0], 3000u);
  Rows rows;
  for (int i = 0; i < 3000; ++i) rows.push_back({"EIN", std::to_string(100000000 + i), "A", D0});
  if (testing::kPythonAtHand) {
    EXPECT_EQ(CheckWorkbook(folder / kWorkbook, rows), "");
  }
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook}));
}

TEST(results_conversion, a_read_error_part_way_is_told_and_the_earlier_workbook_survives) {
  TempFolder folder;
  std::string results;
  for (int i = 0; i < 5000; ++i) results += "1;101010101;ACME SUPPLY;0\n";
  WriteBytes(folder / "results.txt", results);
  WriteBytes(folder / kWorkbook, "earlier workbook");
  // The arguments are the call to fail, which of those calls it is, counted from 1, and the error
  // it gives. The failure must be told as a read error of the results file, not as a write error
  // of the workbook.
  const FailingFileSystem fs(FailingFileSystem::Call::kRead, 2, EIO);
  const Outcome run = ConvertWith(folder / "results.txt", fs);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot read \"" + folder / "results.txt" +
                                    "\": " + std::string(testing::kDeviceError)}));
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "results.txt"}));
}

// --- progress and cancelling ---

// `lines` results lines of 26 bytes each.
std::string ResultsLines(int lines) {
  std::string results;
  // The lengths are 1 + 1 + 9 + 1 + 11 + 1 + 1 + 1 = 26 bytes. The progress test multiplies by
  // this number, so a change to the line has to be carried over there.
  for (int i = 0; i < lines; ++i) results += "1;101010101;ACME SUPPLY;0\n";
  return results;
}

// The conversion tells the lines and the bytes read every 4096 lines, the
// bytes only growing, then that it writes the workbook.
TEST(results_conversion, tells_the_share_of_the_file_read_then_that_it_writes_the_workbook) {
  TempFolder folder;
  WriteBytes(folder / "results.txt", ResultsLines(10000));
  RecordingProgress progress;
  ConversionOptions options;
  options.progress = &progress;
  ASSERT_TRUE(Convert(folder / "results.txt", options).summary.ready);
  // Of 10000 lines, 4096 and 8192 are reported, with 106496 and 212992 of the 260000 bytes read.
  // The remaining 1808 lines do not reach the next multiple, 12288, so the next event is already
  // the writing.
  EXPECT_EQ(progress.events, (Lines{"rows 4096", "read " + std::to_string(4096 * 26) + " of 260000",
                                    "rows 8192", "read " + std::to_string(8192 * 26) + " of 260000",
                                    "writing the workbook", "finishing"}));
}

// The two fields set where the progress object asks to stop. With stop_after at 1 the conversion
// ends after its first report of rows; 0 sets no stop while reading, so the second case gets as
// far as the workbook.
struct CancelCase {
  const char* what;
  std::size_t stop_after;
  bool stop_when_writing;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.what; }

class CancelTest : public ::testing::TestWithParam<CancelCase> {};

// The files this process has open (Linux; elsewhere 0, and the folder's
// entries tell instead).
std::size_t OpenFileCount() {
#ifdef __linux__
  std::size_t count = 0;
  // The iterator itself holds a descriptor on the folder and counts it too. Both calls do so
  // alike, so the comparison before and after a conversion still holds.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
#else
  return 0;
#endif
}

// Stopped while it reads or while the library writes the workbook, a
// conversion says so, writes nothing and leaves the earlier workbook.
TEST_P(CancelTest, a_cancelled_conversion_writes_nothing_and_keeps_the_earlier_workbook) {
  const CancelCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / "results.txt", ResultsLines(10000));
  WriteBytes(folder / kWorkbook, "earlier workbook");
  RecordingProgress progress;
  progress.stop_after = c.stop_after;
  progress.stop_when_writing = c.stop_when_writing;
  ConversionOptions options;
  options.progress = &progress;

  const std::size_t open_before = OpenFileCount();
  const Outcome run = Convert(folder / "results.txt", options);

  // The library's own temporary files too: a stopped job keeps nothing open.
  EXPECT_EQ(OpenFileCount(), open_before);
  // A cancelled job is told through the messages and not as an error, since nothing failed.
  EXPECT_EQ(run.sink.messages, (Lines{std::string(kJobCancelled)}));
  EXPECT_TRUE(run.sink.errors.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_TRUE(progress.Of("finishing").empty()) << "it stopped before putting its file in place";
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "results.txt"})) << "no temporary file is left";
  // Stopped at its first report, the conversion has told only "rows 4096". Stopped while writing,
  // it has told 4096 and 8192, because all 10000 lines were read by then.
  EXPECT_EQ(progress.Of("rows").size(), c.stop_when_writing ? 2u : 1u)
      << "a conversion stopped while reading reads no further";
}

INSTANTIATE_TEST_SUITE_P(results_conversion, CancelTest,
                         ::testing::Values(CancelCase{"while the results file is read", 1, false},
                                           CancelCase{"while the workbook is written", 0, true}));

// `nth` counts from 1 and only calls of the same kind: the third open and the fourth close are
// counted separately. If the conversion opens or closes a file more or less often before the
// workbook, these numbers must be adapted, or the fault hits another file and a different error is
// told.
struct SaveFaultCase {
  const char* what;
  FailingFileSystem::Call call;
  int nth;
  int error;
};

void PrintTo(const SaveFaultCase& c, std::ostream* out) { *out << c.what; }

// The workbook's last close comes after the results file's three (its scan,
// its hashing and its reading), and on Windows after the one that hands it
// to the library.
#ifdef _WIN32
constexpr int kWorkbookClose = 5;
#else
constexpr int kWorkbookClose = 4;
#endif

class SaveFaultTest : public ::testing::TestWithParam<SaveFaultCase> {};

TEST_P(SaveFaultTest, is_told_with_the_file_and_the_earlier_workbook_survives) {
  const SaveFaultCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  WriteBytes(folder / kWorkbook, "earlier workbook");
  const FailingFileSystem fs(c.call, c.nth, c.error);
  const Outcome run = ConvertWith(folder / "results.txt", fs);
  // The error names the final workbook and not the temporary file on which the call failed,
  // because that is the name the user knows.
  EXPECT_EQ(run.sink.errors,
            (Lines{"cannot write \"" + folder / kWorkbook + "\": " + ErrorText(c.error)}));
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "results.txt"}));
}

// Opens: 1 the results file read through first, 2 the same to hash it, 3
// the temporary workbook, 4 the results file for the conversion.
INSTANTIATE_TEST_SUITE_P(
    results_conversion, SaveFaultTest,
    ::testing::Values(
        SaveFaultCase{"read-only folder", FailingFileSystem::Call::kOpen, 3, EROFS},
        SaveFaultCase{"permission refused", FailingFileSystem::Call::kOpen, 3, EACCES},
        SaveFaultCase{"close of the temporary file", FailingFileSystem::Call::kClose,
                      kWorkbookClose, EIO},
        SaveFaultCase{"disk full at the sync", FailingFileSystem::Call::kFsync, 1, ENOSPC},
        SaveFaultCase{"workbook locked at the rename", FailingFileSystem::Call::kRename, 1,
                      EBUSY}));

#ifndef _WIN32

// Hands the library a workbook file that is really /dev/full, so that every
// write of its save fails as on a full disk (its own scratch files, opened
// for reading too, are real).
class FullDiskFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override {
    // O_TMPFILE consists of several bits, one of them shared with O_DIRECTORY, so the whole value
    // is compared and not just tested for being non-zero. The access mode is likewise a small
    // number under O_ACCMODE, not a single bit. Together the two tests pick the unnamed file that
    // is opened for writing only.
    if ((flags & O_TMPFILE) == O_TMPFILE && (flags & O_ACCMODE) == O_WRONLY) {
      // /dev/full opens normally and fails each write with ENOSPC, so the fault appears only when
      // the library saves and not when the workbook file is opened. No file is created, so the
      // mode does not matter.
      return FileSystem::Open("/dev/full", O_WRONLY, 0);
    }
    return FileSystem::Open(path, flags, mode);
  }
};

#endif

TEST(results_conversion, a_save_the_library_cannot_finish_is_told_not_ready) {
#ifdef _WIN32
  GTEST_SKIP() << "the full disk is Linux's /dev/full";
#else
  TempFolder folder;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  WriteBytes(folder / kWorkbook, "earlier workbook");
  const FullDiskFileSystem fs;
  const Outcome run = ConvertWith(folder / "results.txt", fs);
  // The size is asserted first because errors[0] is read below and would not exist if nothing had
  // been told.
  ASSERT_EQ(run.sink.errors.size(), 1u);
  // Only the beginning is compared, because what follows is the reason in the library's own words.
  EXPECT_TRUE(run.sink.errors[0].starts_with("cannot write \"" + folder / kWorkbook +
                                             "\": the spreadsheet library failed: "))
      << run.sink.errors[0];
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "results.txt"}));
#endif
}

TEST(results_conversion, no_sheet_from_the_library_is_told_not_ready) {
  TempFolder folder;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  WriteBytes(folder / kWorkbook, "earlier workbook");
  g_no_sheet = true;
  const Outcome run = Convert(folder / "results.txt");
  // The flag is cleared before the checks, so it goes back to false whatever they find.
  g_no_sheet = false;
  EXPECT_EQ(run.sink.errors, (Lines{"cannot write \"" + folder / kWorkbook +
                                    "\": the spreadsheet library made no sheet"}));
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_TRUE(ReadBytes(folder / kWorkbook) == "earlier workbook");
  EXPECT_EQ(folder.Entries(), (Lines{kWorkbook, "results.txt"}));
}

TEST(results_conversion, no_workbook_from_the_library_is_told_not_ready) {
  TempFolder folder;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  g_no_workbook = true;
  const Outcome run = Convert(folder / "results.txt");
  g_no_workbook = false;
  EXPECT_EQ(run.sink.errors, (Lines{"cannot write \"" + folder / kWorkbook +
                                    "\": the spreadsheet library made no workbook"}));
  EXPECT_TRUE(run.sink.messages.empty());
  // There is no earlier workbook here, so the folder must end with the results file alone: neither
  // a temporary file nor a half-made workbook.
  EXPECT_EQ(folder.Entries(), (Lines{"results.txt"}));
}

// The real file system, slowed before each rename while a conversion puts
// its workbook in place: after it has looked at the workbook it replaces,
// the moment another conversion could slip in.
class SlowCommitFileSystem : public FileSystem {
 public:
  // The class holds no state of its own, so both conversions below can share one object from their
  // two threads.
  int Rename(const char* from, const char* to) const override {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return FileSystem::Rename(from, to);
  }
};

// A workbook is never open to more than the one it replaces: conversions
// into one folder at once take turns, so that the second sees the first's
// workbook. A private results file's workbook stays private whichever of
// the two comes last.
TEST(results_conversion, conversions_into_one_folder_at_once_take_turns) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits: on Windows the workbook gets its folder's access";
#else
  TempFolder lists, out;
  const std::string closed = lists / "closed.txt", open = lists / "open.txt";
  WriteBytes(closed, "1;101010101;CLOSED;0\n");
  WriteBytes(open, "2;202020202;OPEN;0\n");
  ASSERT_EQ(::chmod(closed.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0644), 0);
  // The umask belongs to the whole process, so it is fixed here and put back at the end. With 022
  // a file may get 0644, so 0600 on the workbook must come from the conversion and not from a
  // strict umask in the environment.
  const mode_t earlier_umask = ::umask(022);
  const SlowCommitFileSystem slow;
  // The results files lie in `lists`, and output_folder sends both workbooks to `out`, so the two
  // conversions compete for one file name. The lambda refers to `out` and `slow`, which is why
  // both threads are joined before a round ends.
  const auto convert = [&](const std::string& results) {
    ConversionOptions options;
    options.output_folder = out.path();
    options.file_system = &slow;
    EXPECT_TRUE(Convert(results, options).summary.ready);
  };
  for (int round = 0; round < 10; ++round) {
    // A workbook left from the round before would already be private and pass that on, so each
    // round has to start without one.
    std::filesystem::remove(out / kWorkbook);
    std::thread one(convert, closed), two(convert, open);
    one.join();
    two.join();
    struct stat status {};
    ASSERT_EQ(::stat((out / kWorkbook).c_str(), &status), 0);
    // Both orders must end at 0600. If the closed list comes last, its workbook is private like
    // the list itself; if the open one comes last, it replaces a workbook with 0600 and may not be
    // more open than that.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "round " << round;
  }
  ::umask(earlier_umask);
  EXPECT_EQ(out.Entries(), (Lines{kWorkbook}));
#endif
}

TEST(results_conversion, a_missing_output_folder_is_told) {
  TempFolder folder;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  RecordingSink sink;
  // The folder "gone" is never created. The results file itself can be read, so the error is about
  // writing, and it names the full path the workbook would have had.
  const auto summary = RunConversion({folder / "results.txt", folder / "gone"}, sink);
  EXPECT_EQ(sink.errors, (Lines{"cannot write \"" + JoinPath(folder / "gone", kWorkbook) +
                                "\": " + std::string(testing::kNoSuchFolder)}));
  EXPECT_FALSE(summary.ready);
}

}  // namespace
}  // namespace kestrin
