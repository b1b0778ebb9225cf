// What the boxes say: the jobs' own messages told plainly, each with the
// problem, the file, the reason in plain words and the next step.
#include "app/box_texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <ostream>
#include <string>

#include "common/failure.h"
#include "common/message_sink.h"
#include "prepare/list_kinds.h"

namespace {

// The preparation job most rows share. A failure whose path equals this input is told as "The
// payee list"; other paths under the same folder are told as the report or the upload file, and
// the folder itself as "The folder".
const JobFiles kRun{JobKind::kPrepare, "/srv/lists/payees.txt", "/srv/lists"};
// The conversion counterpart: here the input is told as "The results file", and the file written
// beside it as "The workbook".
const JobFiles kConvert{JobKind::kConvert, "/srv/answers/results.txt", "/srv/answers"};

// One row of the table below: a failure and the job it came from go in, the exact box text and the
// folder flag are expected back.
struct Told {
  // Names the row in test output through PrintTo; DescribeFailure never sees it.
  std::string name;
  JobFiles job;
  kestrin::Failure failure;  // as the job gives it, and kestrin-cli prints it
  std::string text;          // as the box says it
  // True in the rows where writing is refused or the disk is full, since another folder gets round
  // both. False for a failed read, and also for a workbook open elsewhere or too long for a sheet,
  // where the next step is a different one.
  bool other_folder_helps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Told.
// Without it a failing row would be shown as a dump of the object's bytes.
void PrintTo(const Told& told, std::ostream* out) { *out << told.name; }

// Holds no state: TEST_P needs a fixture class that fixes the parameter type.
class DescribeFailureTest : public ::testing::TestWithParam<Told> {};

// Runs once for each row of the table. The checks after the two comparisons hold for every row
// whatever its wording, so a new row gets them too.
TEST_P(DescribeFailureTest, tells_problem_file_reason_and_next_step) {
  const Told& told = GetParam();
  const PlainFailure plain = DescribeFailure(told.failure, told.job);
  // The whole text is compared, blank lines and full stops included, so a change of wording in the
  // box has to be made in the rows as well.
  EXPECT_EQ(plain.text, told.text);
  EXPECT_EQ(plain.other_folder_helps, told.other_folder_helps);
  // Sentence case, and no raw system text of the C library's.
  ASSERT_FALSE(plain.text.empty());
  // The cast matters where char is signed: std::isupper is undefined for a negative value other
  // than EOF, which a byte above 127 would become.
  EXPECT_TRUE(std::isupper(static_cast<unsigned char>(plain.text[0])));
#ifdef _WIN32
  // Windows' own word for a folder, "it is a folder", is plain already.
  for (const int error : {ENOENT, EACCES, EROFS, ENOSPC})
#else
  for (const int error : {ENOENT, EACCES, EROFS, ENOSPC, EISDIR})
#endif
    EXPECT_EQ(plain.text.find(kestrin::ErrorText(error)), std::string::npos);
}

// For rows whose reason is an error number. Rows with a reason in words call FileFailure directly
// with a string, which reaches the box as written apart from the grouping of its counts.
kestrin::Failure Failed(const std::string& verb, const std::string& path, int error) {
  return kestrin::FileFailure(verb, path, error);
}

// The same error is told differently by verb: EACCES on a read advises asking for access or
// copying the file, on a write choosing another folder. The first letter is raised ("the job
// stopped" becomes "The job stopped"), and a full stop is added only where the reason has no end
// of its own: "NAME;" becomes "NAME;.", while "results file?" and "12345." stay as they are. No
// name generator is given, so tests are numbered by position and a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    box_texts, DescribeFailureTest,
    ::testing::Values(
        Told{"the list does not exist", kRun, Failed("read", kRun.input, ENOENT),
             "The payee list cannot be read: the file does not exist.\n\n"
             "/srv/lists/payees.txt\n\n"
             "Check the path, or choose the file again with the folder button.",
             false},
        Told{"the results file is unreadable", kConvert, Failed("read", kConvert.input, EACCES),
             "The results file cannot be read: you do not have permission to read it.\n\n"
             "/srv/answers/results.txt\n\n"
             "Ask whoever looks after the file to let you read it, or copy it to a folder of "
             "your own.",
             false},
        Told{"the list's folder may not be written", kRun,
             Failed("write", "/srv/lists/Potential Errors.txt", EACCES),
             "The report cannot be written: you do not have permission to write in its "
             "folder.\n\n/srv/lists/Potential Errors.txt\n\n"
             "Choose another folder for the outputs, or copy the file to a folder you can "
             "write to.",
             true},
        Told{"a read-only share", kConvert,
             Failed("write", "/srv/answers/Tin Match Results.xlsx", EROFS),
             "The workbook cannot be written: its folder is on a disk or share that is "
             "read-only.\n\n/srv/answers/Tin Match Results.xlsx\n\n"
             "Choose another folder for the outputs, or copy the file to a folder you can "
             "write to.",
             true},
        Told{"a full disk", kRun,
             Failed("write", "/srv/lists/Ready for TIN Match (2 of 3).txt", ENOSPC),
             "The upload file cannot be written: the disk is full.\n\n"
             "/srv/lists/Ready for TIN Match (2 of 3).txt\n\n"
             "Free some space on the disk, or choose another folder for the outputs.",
             true},
        Told{"a folder that cannot be written into", kRun,
             Failed("write into", "/srv/lists", EACCES),
             "The folder cannot be written to: you do not have permission to write in "
             "it.\n\n/srv/lists\n\n"
             "Choose another folder for the outputs, or copy the file to a folder you can "
             "write to.",
             true},
        Told{"a workbook open in Excel", kConvert,
             Failed("write", "/srv/answers/Tin Match Results.xlsx", kestrin::kErrnoInUse),
             "The workbook cannot be written: the file is open in another program.\n\n"
             "/srv/answers/Tin Match Results.xlsx\n\n"
             "Close it in the other program (a workbook open in Excel, say), then try again.",
             false},
        Told{"a folder named as the list", kRun, Failed("read", kRun.input, EISDIR),
             "The payee list cannot be read: it is a folder, not a file.\n\n"
             "/srv/lists/payees.txt\n\nChoose a file in it instead.",
             false},
        // Kestrin's own reasons are plain already: they stay, with a next step.
        Told{"no payee line", kRun,
             kestrin::FileFailure("prepare", kRun.input, "no line has the form TYPE;TIN;NAME;"),
             "The payee list cannot be prepared: no line has the form TYPE;TIN;NAME;.\n\n"
             "/srv/lists/payees.txt\n\n"
             "Check that this is the payee list: lines of the form TYPE;TIN;NAME;, or a sheet "
             "with the TINs in column A and the names in column B below a header row.",
             false},
        Told{"not the service's results", kConvert,
             kestrin::FileFailure("convert", kConvert.input,
                                  "no line carries a result code 0 to 8 in its last field: is "
                                  "it the service's results file?"),
             "The results file cannot be converted: no line carries a result code 0 to 8 in "
             "its last field: is it the service's results file?\n\n"
             "/srv/answers/results.txt\n\n"
             "Choose the results file the service returned: one line a payee, ending in its "
             "result code 0 to 8.",
             false},
        Told{"a damaged workbook",
             {JobKind::kPrepare, "/srv/lists/payees.xlsx", "/srv/lists"},
             kestrin::FileFailure("read", "/srv/lists/payees.xlsx",
                                  "the workbook is damaged or truncated"),
             "The payee list cannot be read: the workbook is damaged or truncated.\n\n"
             "/srv/lists/payees.xlsx\n\n"
             "Open the list in the program that made it, save it again, and run again.",
             false},
        // A path with quotes and a colon in it is found whole.
        Told{"a path with quotes",
             {JobKind::kPrepare, "/srv/a \": b/payees.txt", "/srv/a \": b"},
             Failed("read", "/srv/a \": b/payees.txt", ENOENT),
             "The payee list cannot be read: the file does not exist.\n\n"
             "/srv/a \": b/payees.txt\n\n"
             "Check the path, or choose the file again with the folder button.",
             false},
        Told{"a file that is no kind of list",
             {JobKind::kPrepare, "/srv/lists/payees.pdf", ""},
             kestrin::NotAList("/srv/lists/payees.pdf"),
             "The file cannot be prepared: it is neither a txt, csv, xls, xlsx or ods file.\n\n"
             "/srv/lists/payees.pdf\n\n"
             "Choose the payee list: a .txt, .csv, .xls, .xlsx or .ods file.",
             false},
        // Its numbers in the window's one style, and what to do about it.
        Told{"a results file longer than a sheet", kConvert,
             kestrin::FileFailure("write", "/srv/answers/Tin Match Results.xlsx",
                                  "a sheet holds at most 1048575 lines"),
             "The workbook cannot be written: a sheet holds at most 1,048,575 lines.\n\n"
             "/srv/answers/Tin Match Results.xlsx\n\n"
             "Split the results file into parts the sheet can hold, and convert each part.",
             false},
        // A run of digits too long for a count is no number to group.
        Told{"a long run of digits", kRun,
             kestrin::Failure{"the job stopped: 123456789012345678 and 123456"},
             "The job stopped: 123456789012345678 and 123,456.", false},
        // Digits in a word or in quotes are a name: only counts are grouped.
        Told{"digits in words and quotes", kRun,
             kestrin::Failure{
                 "the job stopped: part12345, \"/tmp/kestrin-550720039/x 12345.txt\" and 12345."},
             "The job stopped: part12345, \"/tmp/kestrin-550720039/x 12345.txt\" and 12,345.",
             false},
        Told{"a job that stopped", kRun, kestrin::Failure{"the job stopped: std::bad_alloc"},
             "The job stopped: std::bad_alloc.", false}));

// A list of which no row is left is a warning, not a failure: it says what
// each pass removed, names the list as it is, and that nothing was written.
TEST(box_texts, a_list_with_no_row_to_upload_is_a_warning) {
  // The digits in the folder and file names are there on purpose: grouping applied to the path
  // would turn 20240101 into 20,240,101, while the 12000 in the reason must become 12,000.
  const JobFiles job{JobKind::kPrepare, "/srv/lists 2024/payees-20240101.csv", "/srv/lists 2024"};
  // Designated initialisers have to follow the order in which Failure declares its members. The
  // form is what sets this failure apart: the action is "prepare", as in the rows above, yet the
  // text opens with "No row of the payee list can be uploaded" instead of "cannot be prepared".
  const PlainFailure plain = DescribeFailure(
      {.reason = "of its 12000 rows, the TIN quality pass removed 12000, the duplicate TIN pass 0, "
                 "the TIN type pass 0 and the name pass 0. Columns A and B look swapped: most rows "
                 "hold a name in column A and nine digits in column B (the TIN goes in column A, "
                 "the name in column B).",
       .action = "prepare",
       .path = job.input,
       .form = kestrin::Failure::Form::kNothingToUpload},
      job);
  // The table test does not look at this flag, so this is the check that keeps it.
  EXPECT_TRUE(plain.warning);
  // The list itself has no row left, so writing elsewhere would change nothing.
  EXPECT_FALSE(plain.other_folder_helps);
  // The reason follows the opening after a colon, and its second sentence about swapped columns
  // stays in the same paragraph. The path and the next step then come as paragraphs of their own,
  // as in other failures.
  EXPECT_EQ(plain.text,
            "No row of the payee list can be uploaded: of its 12,000 rows, the TIN quality pass "
            "removed 12,000, the duplicate TIN pass 0, the TIN type pass 0 and the name pass 0. "
            "Columns A and B look swapped: most rows hold a name in column A and nine digits in "
            "column B (the TIN goes in column A, the name in column B).\n\n"
            "/srv/lists 2024/payees-20240101.csv\n\n"
            "Nothing was written; the files of earlier runs are as they were. Correct the list "
            "and run it again.");
}

// Checks the start of the text exactly and the rest only for the button it must mention, so the
// wording after the first sentence is free to change.
TEST(box_texts, select_a_file_first_says_which_box_and_how_to_fill_it) {
  // Both kinds go through the same checks; only the name of the box differs, "payee list" for
  // kPrepare and "results file" for kConvert.
  for (const JobKind kind : {JobKind::kPrepare, JobKind::kConvert}) {
    // Below, rfind with position 0 can match only at the very start, so a result of 0 means
    // "begins with"; the expected words found later in the text would not pass.
    const std::string text = SelectFileFirstText(kind);
    // The words users' instructions quote come first.
    EXPECT_EQ(
        text.rfind(std::string(kestrin::kSelectFileFirst) + ": the box for the " +
                       (kind == JobKind::kPrepare ? "payee list" : "results file") + " is empty.",
                   0),
        0u)
        << text;
    // The user has to be told how to fill the box, not only that it is empty.
    EXPECT_NE(text.find("folder button"), std::string::npos) << text;
  }
}

// The flag is true when the job finished although cancel had been asked for; the files are ready
// either way, so the text still opens with "File is ready."
TEST(box_texts, ready_says_file_is_ready_and_when_cancel_came_too_late) {
  // The details follow the headline after one blank line.
  EXPECT_EQ(ReadyText("2 of 2 rows are ready to upload.", false),
            "File is ready.\n\n2 of 2 rows are ready to upload.");
  // With no details the blank line goes too, so the box does not end in empty space.
  EXPECT_EQ(ReadyText("", false), "File is ready.");
  // The same details with the flag set: the remark about cancelling joins the headline's paragraph
  // and must not push the details out.
  const std::string late = ReadyText("2 of 2 rows are ready to upload.", true);
  // Only the beginning of the remark is fixed here; the rest of its sentence may change.
  EXPECT_EQ(late.rfind("File is ready. It was too late to cancel", 0), 0u) << late;
  // The details still come last, behind their blank line.
  EXPECT_TRUE(late.ends_with("\n\n2 of 2 rows are ready to upload.")) << late;
}

}  // namespace
