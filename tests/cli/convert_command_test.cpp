/*
 * Runs the built kestrin-cli as a separate process with its convert command and checks the exit
 * status, both output streams and the workbooks left on disk. A test writes small results files
 * into temporary folders, passes a quoted command line to RunCli and compares what comes back;
 * JSON goes through ParseJsonLines, whose keys begin with the object's number. The scratch folder
 * takes the captured streams, so the folders under test hold only the inputs and what the program
 * wrote. Status 0 is success, 1 a failed conversion, 2 a usage error.
 */
#include <gtest/gtest.h>

#include "cli_run.h"
#include "support/error_texts.h"

namespace kestrin {
namespace {

using testing::CliRun;
using testing::Exists;
using testing::ParseJsonLines;
using testing::Quoted;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteBytes;

TEST(convert_command, prints_ready_and_the_summary_with_the_match_rate) {
  TempFolder folder, scratch;
  // The blank line counts as a line, which makes five. It and the code 12 are the two without a
  // recognised code; codes 0 and 7 are the two matches, so the rate is 2 / 5 = 40.0%.
  WriteBytes(folder / "results.txt",
             "1;101010101;A;0\r\n2;202020202;B;3\r\n3;303030303;C;7\r\n\r\n1;404040404;D;12\r\n");
  // `/` binds tighter than `+`, so the path is joined before the quotes go round it. The quotes
  // keep a path with spaces in one argument.
  const CliRun run = RunCli(scratch, "convert '" + folder / "results.txt" + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "File is ready.\n"
            "Lines converted: 5\n"
            "Code 0: 1\nCode 1: 0\nCode 2: 0\nCode 3: 1\nCode 4: 0\n"
            "Code 5: 0\nCode 6: 0\nCode 7: 1\nCode 8: 0\n"
            "No recognised code: 2\n"
            "Match rate: 40.0% (2 of 5 lines with code 0, 6, 7 or 8)\n"
            "Workbook: " +
                folder / "Tin Match Results.xlsx" + "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Exists(folder / "Tin Match Results.xlsx"));
}

// What is not the service's results file (the upload file picked by
// mistake, an empty file) is refused on stderr, and no workbook is written.
TEST(convert_command, a_file_without_result_codes_is_refused_on_stderr) {
  TempFolder folder, scratch;
  // The first input ends in ";", so its last field is empty; the second has no line at all. Both
  // get the same message.
  for (const char* results : {"1;101010101;ACME SUPPLY;\r\n", ""}) {
    WriteBytes(folder / "upload.txt", results);
    const CliRun run = RunCli(scratch, "convert '" + folder / "upload.txt" + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrin-cli: cannot convert \"" + folder / "upload.txt" +
                           "\": no line carries a result code 0 to 8 in its last field: is it "
                           "the service's results file?\n");
    EXPECT_FALSE(Exists(folder / "Tin Match Results.xlsx"));
  }
}

TEST(convert_command, an_unreadable_results_file_fails_without_summary) {
  TempFolder folder, scratch;
  const CliRun run = RunCli(scratch, "convert '" + folder / "missing.txt" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + folder / "missing.txt" +
                         "\": " + std::string(testing::kNoSuchFile) + "\n");
  EXPECT_FALSE(Exists(folder / "Tin Match Results.xlsx"));
}

// ShellWords turns '' into one empty argument, not into none. The program therefore reports a file
// that failed, status 1 with the message on stdout, and not a usage error.
TEST(convert_command, an_empty_path_says_select_a_file_first_and_fails) {
  TempFolder scratch;
  const CliRun run = RunCli(scratch, "convert ''");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Select a file first\n");
}

// 10,000 lines: two progress reports' worth.
std::string TenThousandLines() {
  std::string lines;
  for (int i = 0; i < 10000; ++i) lines += "1;101010101;A;0\n";
  return lines;
}

TEST(convert_command, counts_lines_on_stderr_only_when_it_is_a_terminal) {
#ifdef _WIN32
  GTEST_SKIP() << "the terminal is script(1)'s, which only Linux has";
#endif
  TempFolder folder, scratch;
  WriteBytes(folder / "results.txt", TenThousandLines());
  // Redirected to a file: no progress line.
  const CliRun redirected = RunCli(scratch, "convert '" + folder / "results.txt" + "'");
  EXPECT_EQ(redirected.status, 0);
  EXPECT_EQ(redirected.err, "");

  // On a terminal (script gives the program one): the count, wiped before
  // "File is ready." so that it starts a clean line.
  const std::string typescript = scratch / "typescript";
  // The outer shell takes the double quotes and the shell that script starts takes the single
  // quotes round the results path. With -e script returns the program's own exit status, so a
  // failed conversion fails the assertion below. What the terminal showed is read from the
  // typescript, hence the discarded stdout.
  const std::string command = "script -qec \"" + std::string(KESTRIN_CLI) + " convert '" +
                              folder / "results.txt" + "'\" '" + typescript + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string screen = ReadBytes(typescript);
  // "\r" goes back to the start of the line and "\x1b[K" erases from there to its end, so a
  // shorter text leaves no tail of a longer one. The 10,000 lines are enough to reach the count of
  // 8,192.
  EXPECT_NE(screen.find("\rconverting: 8,192 lines\x1b[K"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\r\x1b[KFile is ready."), std::string::npos) << screen;
}

// In order: no file, an unknown option, an option without its value, an unknown command.
TEST(convert_command, wrong_arguments_are_a_usage_error) {
  TempFolder scratch;
  EXPECT_EQ(RunCli(scratch, "convert").status, 2);
  EXPECT_EQ(RunCli(scratch, "convert --no-such-option a").status, 2);
  EXPECT_EQ(RunCli(scratch, "convert --output-dir").status, 2);
  EXPECT_EQ(RunCli(scratch, "frobnicate a").status, 2);
}

TEST(convert_command, several_files_go_on_past_a_failure_and_count_at_the_end) {
  TempFolder one, two, scratch;
  WriteBytes(one / "results.txt", "1;101010101;A;0\n");
  WriteBytes(two / "results.txt", "1;101010101;A;3\n");
  // The missing file stands between two good ones and in the same folder as the last, so the run
  // has to go on after the failure and still write there. One failure among three is enough for
  // status 1.
  const CliRun run = RunCli(scratch, "convert '" + one / "results.txt" + "' '" +
                                         two / "missing.txt" + "' '" + two / "results.txt" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Exists(one / "Tin Match Results.xlsx"));
  EXPECT_TRUE(Exists(two / "Tin Match Results.xlsx"));
  // A file that failed leaves its folder free for the next.
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + two / "missing.txt" +
                         "\": " + std::string(testing::kNoSuchFile) + "\n");
  // Only the end is compared, since the summaries of the two converted files come first.
  EXPECT_TRUE(run.out.ends_with("\n2 ready, 1 failed\n")) << run.out;
}

TEST(convert_command, json_gives_the_counts_the_match_rate_and_the_workbook) {
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, out, scratch;
  // Four lines: codes 0 and 7 match, 3 does not, and "x" is no code. The rate is 2 / 4, given in
  // JSON as the fraction 0.5 and not as a percentage.
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n2;202020202;B;3\n3;303030303;C;7\n;;;x\n");
  // The empty last argument makes a second object, "1.", which fails; that is why the status is 1
  // although the first file is ready.
  const CliRun run = RunCli(scratch, "convert --json --output-dir '" + out.path() + "' '" +
                                         folder / "results.txt" + "' ''");
  EXPECT_EQ(run.status, 1);
  // Not const, because operator[] adds an empty value for a key that is absent; such a value
  // differs from the expected texts, so a missing field fails its check.
  auto json = ParseJsonLines(scratch, run.out);
  EXPECT_EQ(json["0.status"], Quoted("ready"));
  EXPECT_EQ(json["0.error"], "null");
  EXPECT_EQ(json["0.lines"], "4");
  EXPECT_EQ(json["0.lines_by_code.0"], "1");
  EXPECT_EQ(json["0.lines_by_code.3"], "1");
  EXPECT_EQ(json["0.lines_by_code.7"], "1");
  EXPECT_EQ(json["0.lines_without_code"], "1");
  EXPECT_EQ(json["0.match_rate"], "0.5");
  EXPECT_EQ(json["0.workbook"], Quoted(out / "Tin Match Results.xlsx"));
  EXPECT_TRUE(Exists(out / "Tin Match Results.xlsx"));
  EXPECT_FALSE(Exists(folder / "Tin Match Results.xlsx"));
  EXPECT_EQ(json["1.path"], Quoted(""));
  EXPECT_EQ(json["1.status"], Quoted("failed"));
  EXPECT_EQ(json["1.error"], Quoted("Select a file first"));
  EXPECT_EQ(json["1.match_rate"], "null");
  EXPECT_EQ(json["1.workbook"], "null");
}

// --- joined to the payee list ---

constexpr const char* kPayees =
    "1;101010101;ACME SUPPLY;\r\n2;202020202;JANE ROE;\r\n1;101010101;ACME AGAIN;\r\n";

TEST(convert_command, list_joins_the_results_and_counts_what_the_two_account_for) {
  TempFolder lists, answers, scratch;
  // The list's third row repeats the number of its first, so it counts as not sent. The results
  // answer 101010101 but not 202020202, which leaves one row sent without a result, and 909090909
  // is in no row, which makes the one line without a list row.
  WriteBytes(lists / "payees.txt", kPayees);
  WriteBytes(answers / "results.txt", "1;101010101;ACME SUPPLY;3\r\n1;909090909;NOBODY;0\r\n");
  const CliRun run = RunCli(
      scratch, "convert --list '" + lists / "payees.txt" + "' '" + answers / "results.txt" + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "File is ready.\n"
            "Lines converted: 2\n"
            "Code 0: 1\nCode 1: 0\nCode 2: 0\nCode 3: 1\nCode 4: 0\n"
            "Code 5: 0\nCode 6: 0\nCode 7: 0\nCode 8: 0\n"
            "No recognised code: 0\n"
            "Match rate: 50.0% (1 of 2 lines with code 0, 6, 7 or 8)\n"
            "List: " +
                lists / "payees.txt" +
                "\n"
                "List rows: 3\n"
                "List rows not sent: 1\n"
                "List rows sent without a result: 1\n"
                "Lines without a list row: 1\n"
                "Workbook: " +
                answers / "Tin Match Results.xlsx" + "\n");
  // The list is read, not prepared: nothing is written beside it.
  EXPECT_EQ(lists.Entries(), std::vector<std::string>{"payees.txt"});
}

// A list sent in parts comes back in parts: given together with --list, they
// make one workbook beside the first, and one JSON object.
TEST(convert_command, several_parts_with_a_list_make_one_workbook) {
  SKIP_WITHOUT_PYTHON();
  TempFolder lists, one, two, scratch;
  // The parts lie in different folders, so the checks at the end can tell that the workbook went
  // beside the first.
  WriteBytes(lists / "payees.txt", kPayees);
  WriteBytes(one / "part 1.txt", "1;101010101;ACME SUPPLY;0\r\n");
  WriteBytes(two / "part 2.txt", "2;202020202;JANE ROE;0\r\n");
  const CliRun run = RunCli(scratch, "convert --json --list='" + lists / "payees.txt" + "' '" +
                                         one / "part 1.txt" + "' '" + two / "part 2.txt" + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  auto json = ParseJsonLines(scratch, run.out);
  EXPECT_EQ(json["0.status"], Quoted("ready"));
  EXPECT_EQ(json["0.path"], Quoted(one / "part 1.txt"));
  EXPECT_EQ(json["0.parts"],
            "[" + Quoted(one / "part 1.txt") + ", " + Quoted(two / "part 2.txt") + "]");
  EXPECT_EQ(json["0.lines"], "2");
  EXPECT_EQ(json["0.list"], Quoted(lists / "payees.txt"));
  EXPECT_EQ(json["0.lines_without_list_row"], "0");
  EXPECT_EQ(json["0.list_rows"], "3");
  // Both numbers have their answer here, so only the row that repeats 101010101 is left over: one
  // not sent, none without a result.
  EXPECT_EQ(json["0.list_rows_not_sent"], "1");
  EXPECT_EQ(json["0.list_rows_without_result"], "0");
  EXPECT_EQ(json["0.workbook"], Quoted(one / "Tin Match Results.xlsx"));
  // count() looks without adding the key, as operator[] would.
  EXPECT_EQ(json.count("1.status"), 0u) << "one object for all parts";
  EXPECT_TRUE(Exists(one / "Tin Match Results.xlsx"));
  EXPECT_FALSE(Exists(two / "Tin Match Results.xlsx"));
}

TEST(convert_command, without_a_list_the_join_is_null_in_json) {
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, scratch;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  const CliRun run = RunCli(scratch, "convert --json '" + folder / "results.txt" + "'");
  auto json = ParseJsonLines(scratch, run.out);
  EXPECT_EQ(json["0.status"], Quoted("ready"));
  // null says that nothing was joined; 0 would say that a join found no such line. The parts are
  // listed even for a single file.
  EXPECT_EQ(json["0.list"], "null");
  EXPECT_EQ(json["0.lines_without_list_row"], "null");
  EXPECT_EQ(json["0.parts"], "[" + Quoted(folder / "results.txt") + "]");
}

// A list that cannot be read fails the conversion, naming the list, before
// anything is written; so does a list given to the wrong command.
TEST(convert_command, a_list_that_cannot_be_read_fails_and_writes_nothing) {
  TempFolder folder, scratch;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  // The results file is good, so the failure can come only from the list.
  const CliRun run = RunCli(
      scratch, "convert --list '" + folder / "missing.txt" + "' '" + folder / "results.txt" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + folder / "missing.txt" +
                         "\": " + kestrin::testing::kNoSuchFile + "\n");
  EXPECT_FALSE(Exists(folder / "Tin Match Results.xlsx"));

  // An option that prepare does not take is a usage error, status 2, unlike the unreadable list
  // above with 1.
  EXPECT_EQ(RunCli(scratch, "prepare --list '" + folder / "results.txt" + "' x.txt").status, 2);
  EXPECT_EQ(RunCli(scratch, "convert --list").status, 2);
}

}  // namespace
}  // namespace kestrin
