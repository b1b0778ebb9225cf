/*
 * Runs the built kestrin-cli's prepare command on small lists written to temporary folders and
 * checks four things: exit status, stdout, stderr and the files left behind. Most tests write a
 * list, pass a command line to RunCli and compare whole texts, so a change of wording in the
 * program shows up here. Outputs have fixed names within a folder, which is why tests that prepare
 * several lists use several folders unless they mean to make them clash. Status 0 means every list
 * was ready, 1 that at least one failed, and 2 that the command line itself was wrong. JSON output
 * is read back through ParseJsonLines, so those checks run only where Python is at hand.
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

// Each row is type, TIN and name, with lines ending in a bare LF. The TIN 12345 has five digits,
// so the quality pass removes that row: 3 rows read, 1 removed, 2 written.
constexpr const char* kGoodList = "1;101010101;ACME;\n2;202020202;SMITH;\n2;12345;SHORT;\n";

TEST(prepare_command, prints_ready_and_the_summary) {
  TempFolder folder, scratch;
  WriteBytes(folder / "payees.txt", kGoodList);
  // `/` binds tighter than `+`, so the path is joined first and the quotes go round the whole of
  // it. The quotes keep a path with spaces as one argument.
  const CliRun run = RunCli(scratch, "prepare '" + folder / "payees.txt" + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "File is ready.\n"
            "Rows read: 3\n"
            "Removed by the TIN quality pass: 1\n"
            "Removed by the duplicate TIN pass: 0\n"
            "Removed by the TIN type pass: 0\n"
            "Removed by the name pass: 0\n"
            "Kept with warnings by the TIN warning pass: 0\n"
            "Kept with warnings by the name warning pass: 0\n"
            "Rows written: 2\n"
            "Report: " +
                folder / "Potential Errors.txt" +
                "\nUpload file: " + folder / "Ready for TIN Match.txt" + "\n");
  EXPECT_EQ(run.err, "");
  // Read with LF, written with CRLF: the upload's line ends do not follow the list's.
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
            "1;101010101;ACME;\r\n2;202020202;SMITH;\r\n");
}

// The contents decide how a list is read, not its ending. The summary gains a "Read as" line and
// the JSON a `read_as` value only when the two disagree; the same bytes under payees.txt give
// null.
TEST(prepare_command, a_list_whose_name_says_otherwise_is_read_and_named_in_the_summary) {
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, scratch;
  // A text list saved under a workbook's name, as some programs export.
  WriteBytes(folder / "payees.xls", kGoodList);
  const CliRun run = RunCli(scratch, "prepare '" + folder / "payees.xls" + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  // Keeps what stands before the first "Removed" line, so the counts by pass are left out. Were
  // that word absent, find would give npos, substr the whole output, and the comparison would fail
  // showing all of it.
  EXPECT_EQ(run.out.substr(0, run.out.find("Removed")),
            "File is ready.\n"
            "Read as: a text list named payees.xls\n"
            "Rows read: 3\n");
  const CliRun json = RunCli(scratch, "prepare --json '" + folder / "payees.xls" + "'");
  // The keys are flattened: the number in front is the place of the JSON line, counted from 0, and
  // dots lead into nested objects. The values are JSON text, so a string carries its quotes and a
  // null is the bare word.
  EXPECT_EQ(ParseJsonLines(scratch, json.out)["0.read_as"], Quoted("a text list named payees.xls"));
  WriteBytes(folder / "payees.txt", kGoodList);
  EXPECT_EQ(ParseJsonLines(
                scratch,
                RunCli(scratch, "prepare --json '" + folder / "payees.txt" + "'").out)["0.read_as"],
            "null");
}

TEST(prepare_command, failures_go_to_stderr_with_status_1_and_no_summary) {
  struct Case {
    std::string file;
    std::string out;
    std::string err;
  };
  TempFolder folder, scratch;
  // Only the list that cannot be read speaks on stderr. An ending that is not supported and an
  // empty path put a plain sentence on stdout, without the program's name, and still exit 1.
  const Case cases[] = {
      {folder / "missing.txt", "",
       "kestrin-cli: cannot read \"" + folder / "missing.txt" +
           "\": " + std::string(testing::kNoSuchFile) + "\n"},
      {folder / "payees.doc",
       "\"" + folder / "payees.doc" + "\" is neither a txt, csv, xls, xlsx or ods file.\n", ""},
      {"", "Select a file first\n", ""},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(scratch, "prepare '" + c.file + "'");
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_EQ(run.out, c.out) << c.file;
    EXPECT_EQ(run.err, c.err) << c.file;
  }
  // No case creates a file here, payees.doc included, so that one is refused by its ending
  // although it does not exist. The empty folder also shows that a failed run leaves no output or
  // temporary behind.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

TEST(prepare_command, several_lists_go_on_past_a_failure_and_count_at_the_end) {
  TempFolder one, two, scratch;
  WriteBytes(one / "payees.txt", kGoodList);
  WriteBytes(two / "payees.txt", "1;303030303;OTHER;\n");
  // The missing list stands in the middle, so the third one being prepared proves that the run
  // went on past the failure.
  const CliRun run = RunCli(scratch, "prepare '" + one / "payees.txt" + "' '" +
                                         two / "missing.txt" + "' '" + two / "payees.txt" + "'");
  // One failed list is enough for status 1, though the other two are ready and their uploads are
  // kept.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadBytes(one / "Ready for TIN Match.txt"),
            "1;101010101;ACME;\r\n2;202020202;SMITH;\r\n");
  EXPECT_EQ(ReadBytes(two / "Ready for TIN Match.txt"), "1;303030303;OTHER;\r\n");
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + two / "missing.txt" +
                         "\": " + std::string(testing::kNoSuchFile) + "\n");
  // With several lists each summary is headed by its list's path and a colon, which the output of
  // a single list does not have.
  EXPECT_TRUE(run.out.starts_with(one / "payees.txt" + ":\nFile is ready.\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with("\n2 ready, 1 failed\n")) << run.out;
}

TEST(prepare_command, all_ready_exits_0) {
  TempFolder one, two, scratch;
  WriteBytes(one / "payees.txt", kGoodList);
  WriteBytes(two / "payees.txt", kGoodList);
  const CliRun run =
      RunCli(scratch, "prepare '" + one / "payees.txt" + "' '" + two / "payees.txt" + "'");
  EXPECT_EQ(run.status, 0);
  // The closing count is printed even when nothing failed; it comes with several lists, not with
  // failures.
  EXPECT_TRUE(run.out.ends_with("\n2 ready, 0 failed\n")) << run.out;
}

TEST(prepare_command, output_dir_takes_the_outputs_and_refuses_a_clash) {
  TempFolder lists, out, scratch;
  WriteBytes(lists / "first.txt", "1;101010101;FIRST;\n");
  WriteBytes(lists / "second.txt", "1;202020202;SECOND;\n");
  // The folder is passed with a slash at its end, but the message expected below names it without
  // one.
  const CliRun run = RunCli(scratch, "prepare --output-dir '" + out.path() + "/' '" +
                                         lists / "first.txt" + "' '" + lists / "second.txt" + "'");
  // The clash is a failure of the second list, not a usage error, so the status is 1 and not 2,
  // and the first list stays prepared.
  EXPECT_EQ(run.status, 1);
  // The first list's pair, untouched by the second.
  EXPECT_EQ(ReadBytes(out / "Ready for TIN Match.txt"), "1;101010101;FIRST;\r\n");
  // The report names its list, so this tells whose report it is: the second list must not have
  // replaced it.
  EXPECT_NE(ReadBytes(out / "Potential Errors.txt")
                .find("File being reviewed: " + lists / "first.txt" + "\r\n"),
            std::string::npos);
  // With an output folder given, nothing is written beside the lists.
  EXPECT_EQ(lists.Entries(), (std::vector<std::string>{"first.txt", "second.txt"}));
  EXPECT_EQ(run.err, "kestrin-cli: cannot prepare \"" + lists / "second.txt" +
                         "\": its outputs would overwrite those of \"" + lists / "first.txt" +
                         "\" in \"" + out.path() + "\"\n");
}

// Without --output-dir the outputs go beside each list, so two lists of one folder would write the
// same two files. The second is given as `<folder>/./second.txt`: compared as text, its folder
// `<folder>/.` differs from `<folder>`, and the clash would be missed.
TEST(prepare_command, lists_of_one_folder_clash_without_output_dir_too) {
  TempFolder lists, scratch;
  WriteBytes(lists / "first.txt", "1;101010101;FIRST;\n");
  WriteBytes(lists / "second.txt", "1;202020202;SECOND;\n");
  // The same folder spelled two ways is still one folder.
  const CliRun run =
      RunCli(scratch, "prepare '" + lists / "first.txt" + "' '" + lists.path() + "/./second.txt'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadBytes(lists / "Ready for TIN Match.txt"), "1;101010101;FIRST;\r\n");
  EXPECT_NE(run.err.find("its outputs would overwrite those of"), std::string::npos) << run.err;
}

// Status 2 sets a wrong option apart from a list that fails, which gives 1. Two ways of being no
// folder are tried: a path that does not exist, and one that is an ordinary file.
TEST(prepare_command, an_output_dir_that_is_no_folder_is_a_usage_error) {
  TempFolder folder, scratch;
  WriteBytes(folder / "payees.txt", kGoodList);
  CliRun run =
      RunCli(scratch, "prepare -o '" + folder / "none" + "' '" + folder / "payees.txt" + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("kestrin-cli: cannot use \"" + folder / "none" + "\": " +
                                  std::string(testing::kNoSuchFile) + " as the output folder\n"))
      << run.err;
  run =
      RunCli(scratch, "prepare -o '" + folder / "payees.txt" + "' '" + folder / "payees.txt" + "'");
  EXPECT_EQ(run.status, 2);
  // The list itself is good, so a missing upload shows that the run stopped before preparing it.
  EXPECT_FALSE(Exists(folder / "Ready for TIN Match.txt"));
}

TEST(prepare_command, json_is_one_object_per_list_and_nothing_else) {
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, other, scratch;
  WriteBytes(folder / "payees.txt", kGoodList);
  // A name in Windows-1252, not UTF-8: the JSON still gives it back byte for byte.
  const std::string odd = other / "caf\xE9.txt";
  // The same TIN under two names: the duplicate pass goes by the TIN, so it removes one row
  // although the names differ.
  WriteBytes(odd, "1;101010101;A;\n1;101010101;B;\n");
  const CliRun run = RunCli(scratch, "prepare --json '" + folder / "payees.txt" + "' '" +
                                         other / "gone.txt" + "' '" + odd + "'");
  EXPECT_EQ(run.status, 1);
  auto json = ParseJsonLines(scratch, run.out);
  // Stops here when nothing was parsed; otherwise each lookup below would fail in turn without
  // showing what the program printed.
  ASSERT_FALSE(json.empty()) << run.out;
  EXPECT_EQ(json["0.path"], Quoted(folder / "payees.txt"));
  EXPECT_EQ(json["0.status"], Quoted("ready"));
  EXPECT_EQ(json["0.error"], "null");
  EXPECT_EQ(json["0.rows_read"], "3");
  EXPECT_EQ(json["0.removed_by_pass.TIN quality pass"], "1");
  EXPECT_EQ(json["0.removed_by_pass.duplicate TIN pass"], "0");
  EXPECT_EQ(json["0.rows_written"], "2");
  EXPECT_EQ(json["0.report"], Quoted(folder / "Potential Errors.txt"));
  EXPECT_EQ(json["0.upload"], Quoted(folder / "Ready for TIN Match.txt"));
  // `uploads` is an array even for a single file, and `upload` holds that same file. A failed list
  // has an empty array and null instead, as checked for the second object.
  EXPECT_EQ(json["0.uploads"], "[" + Quoted(folder / "Ready for TIN Match.txt") + "]");

  EXPECT_EQ(json["1.status"], Quoted("failed"));
  // The inner quotes are passed already escaped, as they stand in the JSON text; Quoted puts the
  // outer pair round them.
  EXPECT_EQ(json["1.error"], Quoted("cannot read \\\"" + other / "gone.txt" +
                                    "\\\": " + std::string(testing::kNoSuchFile)));
  EXPECT_EQ(json["1.upload"], "null");
  EXPECT_EQ(json["1.uploads"], "[]");

  EXPECT_EQ(json["2.path"], Quoted(odd));
  EXPECT_EQ(json["2.removed_by_pass.duplicate TIN pass"], "1");
  EXPECT_EQ(json["2.status"], Quoted("ready"));
  // --json leaves stderr as it is: the failure is told there as a sentence as well as in its
  // object, and stdout stays readable line by line as JSON.
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + other / "gone.txt" +
                         "\": " + std::string(testing::kNoSuchFile) + "\n");
}

// A list read by the columns its header names says which, in the summary
// and in the JSON's "columns"; a text list has none.
TEST(prepare_command, a_list_read_by_its_header_names_the_columns_read) {
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, scratch;
  // A title line stands above the header, so the header is row 2 and only one row of data follows.
  // The last name comes before the first name, to show that columns are found by their names and
  // not by their order.
  WriteBytes(folder / "people.csv",
             "Payroll export\nEmployee ID,Last Name,First Name,SSN\nE1,Roe,Jane,412-55-0198\n");
  const CliRun run = RunCli(scratch, "prepare '" + folder / "people.csv" + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("Removed")),
            "File is ready.\n"
            "Columns read: TIN from D (SSN, type 2), name from C (First Name) and B (Last Name), "
            "account from A (Employee ID)\n"
            "Header row: row 2 (row 1 above it passed over)\n"
            "Rows read: 1\n");
  // Traced from the row E1,Roe,Jane,412-55-0198: the SSN header gives type 2, the hyphens are
  // dropped, first and last name are joined in that order, and the employee ID becomes the
  // account.
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "2;412550198;Jane Roe;E1\r\n");

  auto json = ParseJsonLines(scratch,
                             RunCli(scratch, "prepare --json '" + folder / "people.csv" + "'").out);
  EXPECT_EQ(json["0.columns.read_by"], Quoted("header"));
  EXPECT_EQ(json["0.columns.header_row"], "2");
  EXPECT_EQ(json["0.columns.tin"], Quoted("D"));
  // Null because no single column holds the full name; it is put together from `first_name` and
  // `last_name`. `type` is null in the same way, since the type comes from the header's wording
  // and is given in `tin_type_from_header`.
  EXPECT_EQ(json["0.columns.name"], "null");
  EXPECT_EQ(json["0.columns.first_name"], Quoted("C"));
  EXPECT_EQ(json["0.columns.middle_name"], "null");
  EXPECT_EQ(json["0.columns.last_name"], Quoted("B"));
  EXPECT_EQ(json["0.columns.type"], "null");
  EXPECT_EQ(json["0.columns.account"], Quoted("A"));
  EXPECT_EQ(json["0.columns.headers.tin"], Quoted("SSN"));
  EXPECT_EQ(json["0.columns.headers.last_name"], Quoted("Last Name"));
  EXPECT_EQ(json["0.columns.tin_type_from_header"], Quoted("2"));
  EXPECT_EQ(json["0.columns.header_not_followed"], "null");

  // With no header the first row is data, so it counts as read, and the TIN is still found in
  // column A.
  WriteBytes(folder / "plain.csv", "123456789,Acme Supply\n");
  json =
      ParseJsonLines(scratch, RunCli(scratch, "prepare --json '" + folder / "plain.csv" + "'").out);
  EXPECT_EQ(json["0.columns.read_by"], Quoted("no_header"));
  EXPECT_EQ(json["0.columns.header_row"], "null");
  EXPECT_EQ(json["0.columns.tin"], Quoted("A"));
  EXPECT_EQ(json["0.rows_read"], "1");

  WriteBytes(folder / "payees.txt", kGoodList);
  json = ParseJsonLines(scratch,
                        RunCli(scratch, "prepare --json '" + folder / "payees.txt" + "'").out);
  // For a text list the whole `columns` value is null, unlike a sheet without a header, where it
  // is an object with some null members.
  EXPECT_EQ(json["0.columns"], "null");
}

// More rows than one upload file takes: every file is named, in the text and
// in the JSON, where "upload" (the one file) is null.
TEST(prepare_command, more_than_100000_rows_name_every_upload_file) {
  TempFolder folder, scratch;
  std::string list;
  // One row more than a file takes. The TINs run from 100000000 to 100100000, each of nine digits
  // and none repeated, so no row is lost to the quality or duplicate pass and the second file gets
  // 100001 - 100000 = 1 row.
  for (int i = 0; i < 100001; ++i) list += "1;" + std::to_string(100000000 + i) + ";N;\n";
  WriteBytes(folder / "payees.txt", list);
  const CliRun run = RunCli(scratch, "prepare '" + folder / "payees.txt" + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(
      run.out.ends_with("Rows written: 100001\n"
                        "Report: " +
                        folder / "Potential Errors.txt" +
                        "\n"
                        "Upload file: " +
                        folder / "Ready for TIN Match (1 of 2).txt" +
                        " (100000 rows)\n"
                        "Upload file: " +
                        folder / "Ready for TIN Match (2 of 2).txt" + " (1 rows)\n"))
      << run.out;

  // Returns instead of skipping, so the checks of the text above still count as a passed test
  // without Python.
  if (!testing::kPythonAtHand) return;  // the JSON needs Python to read it
  const CliRun json = RunCli(scratch, "prepare --json '" + folder / "payees.txt" + "'");
  auto values = ParseJsonLines(scratch, json.out);
  EXPECT_EQ(values["0.upload"], "null");
  EXPECT_EQ(values["0.uploads"], "[" + Quoted(folder / "Ready for TIN Match (1 of 2).txt") + ", " +
                                     Quoted(folder / "Ready for TIN Match (2 of 2).txt") + "]");
  EXPECT_EQ(values["0.rows_written"], "100001");
  // The key is left out altogether, not given as 0 or null, so the test counts it instead of
  // comparing a value.
  EXPECT_EQ(values.count("0.rows_not_read"), 0u);
}

// A list of which no row can be uploaded, and the service's results file,
// write nothing and fail: exit status 1, the earlier files kept.
TEST(prepare_command, a_list_with_nothing_to_upload_fails_and_writes_nothing) {
  TempFolder folder, scratch;
  // Two rows and a blank line between them: 12345 falls to the quality pass and type 4 to the type
  // pass. The blank line is not among the 2 rows read; the JSON counts it apart, as 1 blank row
  // skipped.
  WriteBytes(folder / "payees.txt", "1;12345;SHORT;\n\n4;101010101;BAD TYPE;\n");
  // Stands for the upload of an earlier run, whose bytes must come through the failed run
  // unchanged.
  WriteBytes(folder / "Ready for TIN Match.txt", "earlier upload");
  const CliRun run = RunCli(scratch, "prepare '" + folder / "payees.txt" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "No row of \"" + folder / "payees.txt" +
                         "\" can be uploaded: of its 2 rows, the TIN quality pass removed 1, the "
                         "duplicate TIN pass 0, the TIN type pass 1 and the name pass 0. Nothing "
                         "was written; the files of earlier runs are as they were.\n");
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "earlier upload");
  EXPECT_FALSE(Exists(folder / "Potential Errors.txt"));

  // Recognized by its contents, since each row has a number after the name where the lists above
  // have nothing. This refusal goes to stderr, while a list with no row to upload is told on
  // stdout.
  WriteBytes(folder / "results.txt", "1;101010101;ACME;1\n2;202020202;ROE;0\n");
  const CliRun results = RunCli(scratch, "prepare '" + folder / "results.txt" + "'");
  EXPECT_EQ(results.status, 1);
  EXPECT_EQ(results.err, "kestrin-cli: cannot prepare \"" + folder / "results.txt" +
                             "\": it looks like the service's results file: use Convert\n");

  if (!testing::kPythonAtHand) return;  // the JSON needs Python to read it
  auto json = ParseJsonLines(scratch,
                             RunCli(scratch, "prepare --json '" + folder / "payees.txt" + "'").out);
  EXPECT_EQ(json["0.status"], Quoted("failed"));
  // A list that failed for want of rows still reports its counts, so a script can see which pass
  // removed them.
  EXPECT_EQ(json["0.rows_read"], "2");
  EXPECT_EQ(json["0.blank_rows_skipped"], "1");
  EXPECT_EQ(json["0.removed_by_pass.TIN type pass"], "1");
  EXPECT_EQ(json["0.rows_written"], "0");
  EXPECT_EQ(json["0.report"], "null");
}

// The summary says whose outputs a run replaced, in the text and the JSON.
TEST(prepare_command, names_the_other_list_whose_outputs_it_replaced) {
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, scratch;
  WriteBytes(folder / "first.txt", kGoodList);
  WriteBytes(folder / "second.txt", kGoodList);
  const CliRun first = RunCli(scratch, "prepare --json '" + folder / "first.txt" + "'");
  EXPECT_EQ(ParseJsonLines(scratch, first.out)["0.replaced"], "null");
  const CliRun second = RunCli(scratch, "prepare '" + folder / "second.txt" + "'");
  EXPECT_EQ(second.status, 0);
  EXPECT_TRUE(second.out.ends_with("\nReplaced the outputs of: " + folder / "first.txt" + "\n"))
      << second.out;
  // The order of the three runs matters: each replaces the outputs of the one before. The last
  // therefore names second.txt, the latest owner, and not its own earlier run.
  const CliRun again = RunCli(scratch, "prepare --json '" + folder / "first.txt" + "'");
  EXPECT_EQ(ParseJsonLines(scratch, again.out)["0.replaced"], Quoted(folder / "second.txt"));
}

TEST(prepare_command, quiet_prints_nothing_but_failures) {
  TempFolder folder, scratch;
  WriteBytes(folder / "payees.txt", kGoodList);
  const CliRun run =
      RunCli(scratch, "prepare -q '" + folder / "payees.txt" + "' '" + folder / "gone.txt" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("gone.txt"), std::string::npos);
  EXPECT_TRUE(Exists(folder / "Ready for TIN Match.txt"));

  // A file that is no list is a failure too, and said where it is seen.
  const CliRun other = RunCli(scratch, "prepare --quiet '" + folder / "payees.doc" + "'");
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.out, "");
  // Without --quiet this sentence goes to stdout with no name in front, as the failures test above
  // expects. Quiet keeps stdout empty, so it moves to stderr behind the program's name.
  EXPECT_EQ(other.err, "kestrin-cli: \"" + folder / "payees.doc" +
                           "\" is neither a txt, csv, xls, xlsx or ods file.\n");
}

TEST(prepare_command, help_and_version_still_answer) {
  TempFolder scratch;
  CliRun run = RunCli(scratch, "--version");
  EXPECT_EQ(run.status, 0);
  // KESTRIN_VERSION is a macro; making the first operand a std::string lets the pieces be joined
  // with `+`.
  EXPECT_EQ(run.out, std::string("kestrin-cli ") + KESTRIN_VERSION + "\n");
  run = RunCli(scratch, "--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: kestrin-cli")) << run.out;
}

}  // namespace
}  // namespace kestrin
