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
  WriteBytes(folder / "results.txt",
             "1;101010101;A;0\r\n2;202020202;B;3\r\n3;303030303;C;7\r\n\r\n1;404040404;D;12\r\n");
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
  const std::string command = "script -qec \"" + std::string(KESTRIN_CLI) + " convert '" +
                              folder / "results.txt" + "'\" '" + typescript + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string screen = ReadBytes(typescript);
  EXPECT_NE(screen.find("\rconverting: 8,192 lines\x1b[K"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\r\x1b[KFile is ready."), std::string::npos) << screen;
}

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
  const CliRun run = RunCli(scratch, "convert '" + one / "results.txt" + "' '" +
                                         two / "missing.txt" + "' '" + two / "results.txt" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Exists(one / "Tin Match Results.xlsx"));
  EXPECT_TRUE(Exists(two / "Tin Match Results.xlsx"));
  // A file that failed leaves its folder free for the next.
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + two / "missing.txt" +
                         "\": " + std::string(testing::kNoSuchFile) + "\n");
  EXPECT_TRUE(run.out.ends_with("\n2 ready, 1 failed\n")) << run.out;
}

TEST(convert_command, json_gives_the_counts_the_match_rate_and_the_workbook) {
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, out, scratch;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n2;202020202;B;3\n3;303030303;C;7\n;;;x\n");
  const CliRun run = RunCli(scratch, "convert --json --output-dir '" + out.path() + "' '" +
                                         folder / "results.txt" + "' ''");
  EXPECT_EQ(run.status, 1);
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

}  // namespace
}  // namespace kestrin
