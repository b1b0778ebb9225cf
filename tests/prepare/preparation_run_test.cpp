#include "prepare/preparation_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "common/input/file_digest.h"
#include "common/system/path_parts.h"
#include "common/version.h"
#include "golden_report.h"
#include "prepare/outputs_in_memory.h"
#include "prepare/prepared_files.h"
#include "prepare/text_list.h"
#include "report_lines.h"
#include "support/error_texts.h"
#include "support/failing_file_system.h"
#include "support/recording_progress.h"
#include "support/recording_sink.h"
#include "support/scripted_passwords.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::Exists;
using testing::FailingFileSystem;
using testing::LinesOf;
using testing::ReadBytes;
using testing::RecordingProgress;
using testing::RecordingSink;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// Fixed so that the report's first line can be compared: it reads "Today's Date: 03/07/24".
constexpr CalendarDate kSeventhOfMarch{2024, 3, 7};

// Fills the folder and the file name from the path. Without an output folder in the options, the
// outputs go into this folder, beside the list.
PreparationInput InputFor(const std::string& path) {
  PreparationInput input{path, {}, {}};
  SplitPath(path, &input.folder, &input.file_name);
  return input;
}

// What a run returned together with what it told its sink, so that a test can check both after the
// run.
struct Outcome {
  PreparationSummary summary;
  RecordingSink sink;
};

// Runs one list with the date fixed. The options hold plain pointers to the file system, the
// progress sink and the password prompt, and the caller keeps ownership of them; with no prompt
// given the pointer is null.
Outcome Prepare(const std::string& path, const FileSystem& fs = RealFileSystem(),
                ProgressSink& progress = NoProgress(), PasswordPrompt* passwords = nullptr) {
  Outcome run;
  PreparationOptions options;
  options.today = [] { return kSeventhOfMarch; };
  options.file_system = &fs;
  options.progress = &progress;
  options.passwords = passwords;
  run.summary = RunPreparation(InputFor(path), run.sink, options);
  return run;
}

TEST(preparation_run, golden_report_and_upload_byte_for_byte) {
  TempFolder folder;
  const std::string list = folder / "payees.txt";
  WriteBytes(list, ReadBytes(testing::FixturePath("prepare/mixed.txt")));

  const Outcome run = Prepare(list);

  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_TRUE(run.sink.errors.empty());
  const std::string report = ReadBytes(folder / "Potential Errors.txt");
  EXPECT_EQ(report, testing::ExpectedReport("prepare/mixed.expected-report.txt", list, report));
  const std::string upload = ReadBytes(folder / "Ready for TIN Match.txt");
  EXPECT_EQ(upload, testing::ExpectedUpload("prepare/mixed.expected-upload.txt", upload));
  // The blank line before the last rows no longer ends the list.
  EXPECT_EQ(run.summary.rows_read, 30u);
  EXPECT_EQ(run.summary.blank_rows_skipped, 1u);
  EXPECT_EQ(run.summary.removed_by_pass, (std::array<std::size_t, kPassCount>{4, 2, 1, 1, 0, 0}));
  EXPECT_EQ(run.summary.warned_by_pass, (std::array<std::size_t, kPassCount>{0, 0, 0, 0, 3, 8}));
  EXPECT_EQ(run.summary.rows_written, 22u);
  // Nothing but the list and the two outputs: no temporary file is left behind.
  EXPECT_EQ(folder.Entries(),
            (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", "payees.txt"}));
}

TEST(preparation_run, empty_path_says_select_a_file_first_and_writes_nothing) {
  TempFolder folder;
  RecordingSink sink;
  // The folder is given and only the path is empty, so the refusal can come from nothing but the
  // empty path.
  const PreparationSummary summary = RunPreparation({"", folder.path(), ""}, sink);
  EXPECT_EQ(sink.messages, (Lines{"Select a file first"}));
  EXPECT_FALSE(summary.ready);
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(preparation_run, extension_is_the_last_one_in_any_case) {
  for (const char* name : {"payees.TXT", "payees.2024.txt", "Payees.Txt"}) {
    TempFolder folder;
    WriteBytes(folder / name, "1;101010101;ACME;\r\n");
    const Outcome run = Prepare(folder / name);
    EXPECT_EQ(run.sink.messages, (Lines{"File is ready."})) << name;
    EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "1;101010101;ACME;\r\n") << name;
  }
}

TEST(preparation_run, other_extensions_are_refused_and_nothing_is_written) {
  // Only the last extension counts, so "payees.txt.bak" is refused although it contains ".txt",
  // and a name with no extension or a bare trailing dot is refused as well.
  for (const char* name : {"payees.tsv", "payees", "payees.txt.bak", "payees.", "payees.odt"}) {
    TempFolder folder;
    WriteBytes(folder / name, "1;101010101;ACME;\r\n");
    // As the system named it: Windows drops the trailing dot of "payees.".
    const Lines before = folder.Entries();
    const Outcome run = Prepare(folder / name);
    EXPECT_EQ(run.sink.messages,
              (Lines{"\"" + folder / name + "\" is neither a txt, csv, xls, xlsx or ods file."}))
        << name;
    EXPECT_FALSE(run.summary.ready);
    EXPECT_EQ(folder.Entries(), before) << name;
  }
}

TEST(preparation_run, a_clean_list_gives_every_closing_line_and_names_its_upload_file) {
  TempFolder folder;
  WriteBytes(folder / "clean.txt", "1;101010101;ACME SUPPLY;\r\n");
  const Outcome run = Prepare(folder / "clean.txt");
  const std::string sep(79, '-');
  EXPECT_EQ(
      LinesOf(ReadBytes(folder / "Potential Errors.txt")),
      (Lines{"Today's Date: 03/07/24",
             "File being reviewed: " + folder / "clean.txt",
             "",
             "Potential Errors",
             sep,
             "",
             "1. TIN QUALITY.",
             "  - No empty TINs were found.",
             "  - No TINs less than 9 digits were found.",
             "  - No TINs more than 9 digits were found.",
             "  - No TINs with non-numeric characters were found.",
             "  - No obviously incorrect TINs were found.",
             "",
             sep,
             "",
             "2. TIN DUPLICATES.",
             "",
             "  - No duplicate TINs were found in this list.",
             "",
             sep,
             "",
             "3. TIN TYPE QUALITY.",
             "",
             "  - All TIN types have value of 1, 2 or 3.",
             "",
             sep,
             "",
             "4. NAME QUALITY.",
             "",
             "  - No empty names were found.",
             "",
             sep,
             "",
             "5. TIN WARNINGS.",
             "",
             "  - No TIN warnings.",
             "",
             sep,
             "",
             "6. NAME WARNINGS.",
             "",
             "  - No name warnings.",
             "",
             "",
             "All of the errors listed above have been corrected.  The new file 'Ready for",
             "TIN Match.txt' is set to upload.",
             "",
             "Total rows: 1",
             "Upload file: Ready for TIN Match.txt",
             "List SHA-256: " + Sha256Hex("1;101010101;ACME SUPPLY;\r\n"),
             "Kestrin version: " + std::string(KestrinVersion()),
             "",
             "For help with TIN Matching, see the IRS page on Taxpayer Identification Number "
             "Matching:",
             "https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching"}));
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "1;101010101;ACME SUPPLY;\r\n");
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
}

bool HasLine(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every section names a row by the number of its own line in the file,
// blank lines counted, however many rows earlier passes removed.
TEST(preparation_run, every_section_names_rows_by_their_own_line_in_the_list) {
  TempFolder folder;
  WriteBytes(folder / "l.txt",
             "1;12;SHORT;\n"                      // 1: removed by the TIN quality pass
             "\n"                                 // 2: blank
             "1;101010101;FIRST;\n"               // 3
             "1;12;SHORT AGAIN;\n"                // 4: removed by the TIN quality pass
             "  \t\r\n"                           // 5: blank
             "1;101010101;REPEAT;\n"              // 6: removed by the duplicate pass
             "4;202020202;BAD TYPE;\n"            // 7: removed by the type pass
             "1;303030303;...;\n"                 // 8: removed by the name pass
             "2;000112222;NEVER ISSUED #1;\n"     // 9: warned about, its name cleaned
             "2;404040404;AN ACCOUNT;ACCT 9\n");  // 10: its account number cleaned
  const Outcome run = Prepare(folder / "l.txt");
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));
  const Lines lines = LinesOf(ReadBytes(folder / "Potential Errors.txt"));
  for (const char* expected :
       {"  Line 1 - TIN length is 2 (too short). Needs to be 9 digits in length. Name is SHORT.",
        "  Line 4 - TIN length is 2 (too short). Needs to be 9 digits in length. Name is SHORT "
        "AGAIN.",
        "Line 3 (Name is FIRST) - Identical TIN shows up again on Line 6 (Name is REPEAT). Line 6 "
        "is removed.",
        "Line 7 - Type is 4, which is incorrect.", "  Line 8 - Name is empty. Record deleted.",
        "Line 9 - Name (NEVER ISSUED #1) contains #",
        "Line 10 - Account number (ACCT 9) sent as ACCT9",
        "  Line 9 - TIN 000112222 cannot have been issued: the area 000 is never issued. Name is "
        "NEVER ISSUED  1."}) {
    EXPECT_TRUE(HasLine(lines, expected)) << expected;
  }
  // A row without an account ends in ";" after its name, while a row with one ends in the account
  // itself. Line ends are CR LF although the list used LF.
  EXPECT_EQ(
      ReadBytes(folder / "Ready for TIN Match.txt"),
      "1;101010101;FIRST;\r\n2;000112222;NEVER ISSUED  1;\r\n2;404040404;AN ACCOUNT;ACCT9\r\n");
}

// More rows than the service takes in one file go into several of 100,000
// rows each, in list order; the plain file of an earlier run goes.
TEST(preparation_run, more_than_100000_rows_go_into_files_of_100000_each) {
  TempFolder folder;
  std::string list;
  // Counting up from 100000000 gives nine-digit TINs that are all different, so neither the length
  // checks nor the duplicate pass removes a row, and each row can be found again by its number.
  for (int i = 0; i < 250003; ++i) list += "1;" + std::to_string(100000000 + i) + ";N;\n";
  WriteBytes(folder / "big.txt", list);
  WriteBytes(folder / "Ready for TIN Match.txt", "earlier upload");
  const Outcome run = Prepare(folder / "big.txt");
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));

  const std::string parts[] = {"Ready for TIN Match (1 of 3).txt",
                               "Ready for TIN Match (2 of 3).txt",
                               "Ready for TIN Match (3 of 3).txt"};
  EXPECT_EQ(folder.Entries(),
            (Lines{"Potential Errors.txt", parts[0], parts[1], parts[2], "big.txt"}));
  // 100000 + 100000 + 50003 = 250003: only the last file may be short.
  const std::size_t sizes[] = {100000, 100000, 50003};
  // The number of the row expected next. It is carried from file to file, so a row lost, repeated
  // or out of order at a file boundary shows in the first or last line of a part.
  int next = 0;
  for (int part = 0; part < 3; ++part) {
    const Lines rows = LinesOf(ReadBytes(folder / parts[part]));
    ASSERT_EQ(rows.size(), sizes[part]) << parts[part];
    EXPECT_EQ(rows.front(), "1;" + std::to_string(100000000 + next) + ";N;") << parts[part];
    next += static_cast<int>(rows.size());
    EXPECT_EQ(rows.back(), "1;" + std::to_string(100000000 + next - 1) + ";N;") << parts[part];
  }
  const Lines report = LinesOf(ReadBytes(folder / "Potential Errors.txt"));
  const auto total = std::find(report.begin(), report.end(), "Total rows: 250003");
  // Must stop the test here: the lines after `total` are read next, and that is valid only if it
  // was found.
  ASSERT_NE(total, report.end());
  EXPECT_EQ(Lines(total + 1, total + 5),
            (Lines{"Upload files (the service takes at most 100,000 rows a file):",
                   "  Ready for TIN Match (1 of 3).txt - 100000 rows",
                   "  Ready for TIN Match (2 of 3).txt - 100000 rows",
                   "  Ready for TIN Match (3 of 3).txt - 50003 rows"}));
  ASSERT_EQ(run.summary.uploads.size(), 3u);
  EXPECT_EQ(run.summary.uploads[2].path, folder / parts[2]);
  EXPECT_EQ(run.summary.uploads[2].rows, 50003u);

  // A later run of fewer rows leaves one plain file and no part of the earlier set.
  WriteBytes(folder / "big.txt", "1;101010101;A;\n");
  ASSERT_EQ(Prepare(folder / "big.txt").sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(folder.Entries(),
            (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", "big.txt"}));
}

TEST(preparation_run, total_rows_equals_upload_lines_and_a_second_run_overwrites) {
  TempFolder folder;
  const std::string list = folder / "l.txt";
  WriteBytes(list, "1;101010101;A;\n2;202020202;B;\n3;303030303;C;\n");
  Prepare(list);
  // The second list is shorter than the first, so rows left over from the earlier upload would
  // show.
  WriteBytes(list, "1;101010101;A;\n");
  Prepare(list);
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "1;101010101;A;\r\n");
  const Lines lines = LinesOf(ReadBytes(folder / "Potential Errors.txt"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Total rows: 1"), lines.end());
}

// Many rows with a finding each: a report and an upload file of several
// megabytes, written out in many pieces as the passes go.
std::string ManyFindings() {
  // Even rows have nine-digit TINs and are kept. Odd rows have five-digit ones, 10001 to 49999,
  // and are removed as too short, each with its own line in the report. That makes 20,000 rows for
  // the upload file.
  std::string list;
  for (int i = 0; i < 40000; ++i) {
    list += i % 2 == 0
                ? "2;" + std::to_string(100000000 + i) + ";NAME (" + std::to_string(i) + ");\n"
                : "1;" + std::to_string(10000 + i) + ";SHORT TIN;\n";
  }
  return list;
}

TEST(preparation_run, a_report_written_piece_by_piece_equals_the_one_composed_in_memory) {
  TempFolder folder;
  const std::string list = ManyFindings();
  WriteBytes(folder / "l.txt", list);
  const Outcome run = Prepare(folder / "l.txt");
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));

  PayeeRows rows;
  LoadTextList(list, rows);
  OutputsInMemory in_memory;
  PrepareFiles(std::move(rows), folder / "l.txt", Sha256Hex(list), kSeventhOfMarch, in_memory);
  ASSERT_GT(in_memory.report_bytes().size(), 2'000'000u);
  ASSERT_EQ(in_memory.uploads().size(), 1u);
  EXPECT_TRUE(ReadBytes(folder / "Potential Errors.txt") == in_memory.report_bytes());
  EXPECT_TRUE(ReadBytes(folder / "Ready for TIN Match.txt") ==
              in_memory.uploads().front().second.bytes());
}

TEST(preparation_run, a_write_failing_midway_through_the_report_leaves_the_earlier_pair) {
  TempFolder folder;
  WriteBytes(folder / "l.txt", ManyFindings());
  WriteBytes(folder / "Potential Errors.txt", "old report");
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
  const FailingFileSystem fs(FailingFileSystem::Call::kWrite, 3, ENOSPC);
  const Outcome run = Prepare(folder / "l.txt", fs);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot write \"" + folder / "Potential Errors.txt" +
                                    "\": " + std::string(testing::kDiskFull)}));
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(ReadBytes(folder / "Potential Errors.txt"), "old report");
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
  EXPECT_EQ(folder.Entries(), (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", "l.txt"}));
}

// --- progress and cancelling ---

// A list of `rows` clean rows, as text or as .csv.
std::string CleanList(int rows, bool csv) {
  std::string list = csv ? "TIN,NAME\n" : "";
  for (int i = 0; i < rows; ++i) {
    const std::string tin = std::to_string(100000000 + i);
    list += csv ? tin + ",NAME " + std::to_string(i) + "\n" : "1;" + tin + ";NAME;\n";
  }
  return list;
}

// While a text list loads, the run tells the rows and the bytes read, the
// bytes only growing up to the file's size; then that it writes its files,
// and at the end the rows written.
TEST(preparation_run, tells_the_share_of_the_list_read_then_that_it_writes) {
  TempFolder folder;
  const std::string list = CleanList(10000, false);
  WriteBytes(folder / "l.txt", list);
  RecordingProgress progress;
  ASSERT_EQ(Prepare(folder / "l.txt", RealFileSystem(), progress).sink.messages,
            (Lines{"File is ready."}));

  // Every 4096 lines: after 4095 and 8191 rows, the lines read being 18
  // bytes each ("1;100000000;NAME;" and LF).
  EXPECT_EQ(progress.Of("read"), (Lines{"read " + std::to_string(4095 * 18) + " of 180000",
                                        "read " + std::to_string(8191 * 18) + " of 180000"}));
  EXPECT_EQ(progress.Of("rows"), (Lines{"rows 4095", "rows 8191", "rows 10000", "rows 10000"}));
  EXPECT_EQ(progress.Of("writing"), (Lines{"writing the report and the upload files"}));
  // Once it puts its files in place it says so, the one step it no longer
  // stops at; then the rows written.
  ASSERT_GE(progress.events.size(), 2u);
  EXPECT_EQ(progress.events[progress.events.size() - 2], "finishing");
  EXPECT_EQ(progress.Of("finishing").size(), 1u);
  const auto writing = std::find(progress.events.begin(), progress.events.end(),
                                 "writing the report and the upload files");
  EXPECT_EQ(std::find_if(writing, progress.events.end(),
                         [](const std::string& event) { return event.starts_with("read"); }),
            progress.events.end())
      << "nothing is read once the files are written";
}

// A .csv list tells its share read as a text list does, every 4096 lines
// and once at its end, then the rows taken from it.
TEST(preparation_run, a_csv_list_tells_the_share_read_then_its_rows) {
  TempFolder folder;
  const std::string list = CleanList(5000, true);
  WriteBytes(folder / "l.csv", list);
  RecordingProgress progress;
  ASSERT_EQ(Prepare(folder / "l.csv", RealFileSystem(), progress).sink.messages,
            (Lines{"File is ready."}));
  // Shares are told in bytes of the .csv text, header included, so the expected figures are the
  // sizes of generated lists: one with 4095 rows for the first 4096 lines, and the full one.
  const std::string of = " of " + std::to_string(list.size());
  // The header and 4095 rows are the first 4096 lines.
  EXPECT_EQ(progress.Of("read"), (Lines{"read " + std::to_string(CleanList(4095, true).size()) + of,
                                        "read " + std::to_string(list.size()) + of}));
  EXPECT_EQ(progress.Of("rows"), (Lines{"rows 4095", "rows 5000", "rows 5000"}));
}

// Every kind of list read as a table tells how much of it is read (a text
// list's share is above), never more than all of it and never going back,
// and a stop asked at the first word of it ends the run there: nothing
// written, no rows taken.
TEST(preparation_run, every_kind_of_list_tells_its_share_read_and_stops_there) {
  // The name decides what the run takes the file for, and the fixture what it holds. The two
  // differ on purpose for the web page named .xls and the UTF-16 table named .txt.
  const struct {
    const char* fixture;
    const char* name;
  } lists[] = {
      {"sheets/libreoffice.xls", "l.xls"},
      {"sheets/libreoffice.xlsx", "l.xlsx"},
      {"sheets/libreoffice.ods", "l.ods"},
      {"sheets/libreoffice-page.xls", "page.xls"},  // a web page
      {"sheets/libreoffice-unicode.txt", "l.txt"},  // UTF-16, tab-separated
      {"prepare/payees.csv", "l.csv"},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.fixture);
    TempFolder folder;
    WriteBytes(folder / list.name, ReadBytes(testing::FixturePath(list.fixture)));
    RecordingProgress progress;
    const Outcome run = Prepare(folder / list.name, RealFileSystem(), progress);
    EXPECT_TRUE(run.summary.ready) << (run.sink.errors.empty() ? "" : run.sink.errors[0]);
    const Lines reads = progress.Of("read");
    ASSERT_FALSE(reads.empty());
    // `total` stays 0 until the first report is read, so the first figure is accepted as it is and
    // the later ones must repeat it.
    unsigned long long last = 0, total = 0;
    for (const std::string& read : reads) {
      unsigned long long done = 0, of = 0;
      // sscanf returns the number of values converted; 2 means that both figures were there.
      ASSERT_EQ(std::sscanf(read.c_str(), "read %llu of %llu", &done, &of), 2) << read;
      EXPECT_GE(done, last) << read;
      EXPECT_LE(done, of) << read;
      EXPECT_TRUE(total == 0 || of == total) << read;
      last = done;
      total = of;
    }

    TempFolder stopped;
    WriteBytes(stopped / list.name, ReadBytes(testing::FixturePath(list.fixture)));
    RecordingProgress stopping;
    // The same list in a fresh folder, now with a stop asked at the first report. Since no "rows"
    // event follows, the stop took effect during the reading and not at some later step.
    stopping.stop_after = 1;
    const Outcome cancelled = Prepare(stopped / list.name, RealFileSystem(), stopping);
    EXPECT_EQ(cancelled.sink.messages, (Lines{std::string(kJobCancelled)}));
    EXPECT_TRUE(cancelled.sink.errors.empty());
    EXPECT_TRUE(stopping.Of("rows").empty()) << "stopped while reading";
    EXPECT_EQ(stopped.Entries(), (Lines{list.name}));
  }
}

// One moment at which a run is told to stop, and how many "rows" reports it must have made by
// then. That count proves that the run stopped where the case says and did not carry on in
// silence.
struct CancelCase {
  const char* what;
  const char* list;  // its name; a .csv is read as a spreadsheet
  // The number of progress reports after which a stop is asked. With 0 no stop comes from
  // counting, as in the case that stops when the writing begins.
  std::size_t stop_after;
  bool stop_when_writing;
  std::size_t rows_told;  // before it stopped
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.what; }

class CancelTest : public ::testing::TestWithParam<CancelCase> {};

// Stopped at any step before its files are put in place, a run says so,
// writes nothing and leaves the earlier report and upload file as they were.
TEST_P(CancelTest, a_cancelled_run_writes_nothing_and_keeps_the_earlier_files) {
  const CancelCase& c = GetParam();
  TempFolder folder;
  const std::string list = c.list;
  WriteBytes(folder / list, CleanList(10000, list.ends_with(".csv")));
  WriteBytes(folder / "Potential Errors.txt", "old report");
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
  RecordingProgress progress;
  progress.stop_after = c.stop_after;
  progress.stop_when_writing = c.stop_when_writing;

  const Outcome run = Prepare(folder / list, RealFileSystem(), progress);

  EXPECT_EQ(run.sink.messages, (Lines{std::string(kJobCancelled)}));
  EXPECT_TRUE(run.sink.errors.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_TRUE(progress.Of("finishing").empty()) << "it stopped before putting files in place";
  EXPECT_EQ(ReadBytes(folder / "Potential Errors.txt"), "old report");
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
  EXPECT_EQ(folder.Entries(), (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", list}))
      << "no temporary file is left";
  EXPECT_EQ(progress.Of("rows").size(), c.rows_told)
      << "a run stopped while reading reads no further";
}

// The last case expects three "rows" reports, at 4095, 8191 and 10000. The fourth, for the rows
// written, comes at the end of a run, which a cancelled one does not reach. The .csv case stopped
// at the first report has none, because rows are taken only after the whole text is read.
INSTANTIATE_TEST_SUITE_P(
    preparation_run, CancelTest,
    ::testing::Values(CancelCase{"while the text list is read", "l.txt", 1, false, 1},
                      CancelCase{"while the .csv list is read", "l.csv", 1, false, 0},
                      // After its three reports of the share read (two every 4096
                      // lines, one at its end) and one of rows.
                      CancelCase{"while the spreadsheet's rows are taken", "l.csv", 4, false, 1},
                      CancelCase{"while the files are written", "l.txt", 0, true, 3}));

TEST(preparation_run, lines_of_ten_million_characters_are_read_whole) {
  TempFolder folder;
  const std::string huge(10'000'000, 'A');
  WriteBytes(folder / "l.txt", "1;111222333;" + huge + ";\n" +  // name cut to 40
                                   "1;" + std::string(10'000'000, '1') +
                                   ";LONG TIN;\n" +  // removed
                                   "2;444555666;LAST;\n");
  const Outcome run = Prepare(folder / "l.txt");
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(run.summary.rows_read, 3u);
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
            "1;111222333;" + huge.substr(0, 40) + ";\r\n2;444555666;LAST;\r\n");
  const Lines lines = LinesOf(ReadBytes(folder / "Potential Errors.txt"));
  EXPECT_TRUE(HasLine(lines,
                      "  Line 2 - TIN length is 10000000 (too long). Needs to be 9 digits in "
                      "length. Name is LONG TIN."));
  EXPECT_TRUE(HasLine(lines, "Total rows: 2"));
}

TEST(preparation_run, nul_bytes_are_ordinary_bad_characters) {
  using namespace std::string_literals;
  TempFolder folder;
  WriteBytes(folder / "l.txt",
             "1;101010101;AC\0ME;\n1;20202\0"s
             "02;NUL IN TIN;\n\0\n1;303030303;LAST;\n"s);
  const Outcome run = Prepare(folder / "l.txt");
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(run.summary.rows_read, 4u);
  // The NUL in a name becomes a space; the row with a NUL in its TIN and the
  // row of a lone NUL are removed and named in the report.
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
            "1;101010101;AC ME;\r\n1;303030303;LAST;\r\n");
  // Index 0 is the TIN quality pass. It removes two rows: the one with a NUL inside its TIN and
  // the one that is only a NUL.
  EXPECT_EQ(run.summary.removed_by_pass[0], 2u);
  const Lines lines = LinesOf(ReadBytes(folder / "Potential Errors.txt"));
  EXPECT_TRUE(HasLine(lines,
                      "  Line 2 - TIN (20202\0"s
                      "02) contains non-numeric characters. "
                      "Record deleted."s));
  EXPECT_TRUE(HasLine(lines, "Line 1 - Name (AC\0ME) contains \0"s));
}

TEST(preparation_run, a_list_named_like_an_output_is_read_before_it_is_replaced) {
  // Here an output's target is the list itself. Both rows must reach the upload file, which works
  // only if the list is read to its end before a new file takes its name.
  for (const char* name : {"Ready for TIN Match.txt", "Potential Errors.txt"}) {
    TempFolder folder;
    WriteBytes(folder / name, "1;101010101;A;\n2;202020202;B;\n");
    const Outcome run = Prepare(folder / name);
    EXPECT_EQ(run.summary.rows_written, 2u) << name;
    EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
              "1;101010101;A;\r\n2;202020202;B;\r\n");
  }
}

// A path that can't be read as a list, and the reason the error must give. `make` is a plain
// function pointer, so the lambdas used for it can't capture anything and get the folder as an
// argument.
struct UnreadableCase {
  const char* what;
  std::string (*make)(const TempFolder&);  // returns the path to give the run
  const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.what; }

class UnreadableListTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableListTest, names_the_file_and_the_reason_and_writes_nothing) {
  const UnreadableCase& c = GetParam();
  TempFolder folder;
  const std::string path = c.make(folder);
  // An empty path means that the system can't create this kind of file, so there is nothing to
  // test.
  if (path.empty()) GTEST_SKIP() << "Windows has no FIFOs among its files";
  // Taken after `make`, which may itself have created entries; only what the run adds would
  // differ.
  const auto before = folder.Entries();
  const Outcome run = Prepare(path);
  ASSERT_EQ(run.sink.errors.size(), 1u) << c.what;
  EXPECT_EQ(run.sink.errors[0], "cannot read \"" + path + "\": " + c.reason) << c.what;
  EXPECT_TRUE(run.sink.messages.empty()) << c.what;
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(folder.Entries(), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    preparation_run, UnreadableListTest,
    ::testing::Values(
        UnreadableCase{"missing", [](const TempFolder& f) { return f / "missing.txt"; },
                       testing::kNoSuchFile},
        UnreadableCase{"a folder",
                       [](const TempFolder& f) { return testing::MakeFolder(f / "folder.txt"); },
                       testing::kIsAFolder},
        UnreadableCase{"a path through a file",
                       [](const TempFolder& f) {
                         WriteBytes(f / "plain", "x");
                         return f / "plain/list.txt";
                       },
                       testing::kThroughAFile},
        UnreadableCase{"a fifo",
                       [](const TempFolder& f) { return testing::MakeFifo(f / "pipe.txt"); },
                       "not a regular file"}));

TEST(preparation_run, a_list_too_large_to_be_a_payee_list_is_refused_unread) {
  TempFolder folder;
  const std::string list = testing::WriteSparseFile(folder / "huge.txt");
  const Outcome run = Prepare(list);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot read \"" + list + "\": file too large (over 1 GiB)"}));
  EXPECT_EQ(folder.Entries(), (Lines{"huge.txt"}));
}

TEST(preparation_run, a_protected_list_opens_with_its_password_which_no_output_holds) {
  TempFolder folder;
  WriteBytes(folder / "payees.xlsx",
             ReadBytes(testing::FixturePath("sheets/encrypted-accents.xlsx")));
  const std::string password = "Caf\xC3\xA9-\xC3\x9F";
  testing::ScriptedPasswords passwords({password});
  const Outcome run = Prepare(folder / "payees.xlsx", RealFileSystem(), NoProgress(), &passwords);
  EXPECT_TRUE(run.summary.ready);
  EXPECT_EQ(run.summary.rows_read, 15u);  // and its one blank row skipped
  EXPECT_EQ(run.summary.blank_rows_skipped, 1u);
  EXPECT_EQ(passwords.questions.size(), 1u);
  for (const char* output : {"Potential Errors.txt", "Ready for TIN Match.txt"}) {
    EXPECT_EQ(ReadBytes(folder / output).find(password), std::string::npos) << output;
  }
  for (const auto& said : {run.sink.messages, run.sink.errors, run.sink.warnings}) {
    for (const std::string& text : said) EXPECT_EQ(text.find(password), std::string::npos);
  }
}

TEST(preparation_run, a_protected_list_without_its_password_keeps_the_earlier_outputs) {
  TempFolder folder;
  WriteBytes(folder / "payees.xlsx",
             ReadBytes(testing::FixturePath("sheets/encrypted-agile.xlsx")));
  WriteBytes(folder / "Potential Errors.txt", "old report");
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
  // Answers "wrong" to the first question and has no second answer, which counts as giving up. The
  // run must then end with the reason for a missing password.
  testing::ScriptedPasswords cancels_after_a_wrong_one({"wrong"});
  const Outcome run =
      Prepare(folder / "payees.xlsx", RealFileSystem(), NoProgress(), &cancels_after_a_wrong_one);
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot read \"" + folder / "payees.xlsx" +
                                    "\": " + std::string(kNoPasswordGiven)}));
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_EQ(ReadBytes(folder / "Potential Errors.txt"), "old report");
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
  EXPECT_EQ(folder.Entries(),
            (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", "payees.xlsx"}));
}

TEST(preparation_run, a_read_error_is_told_and_nothing_written) {
  TempFolder folder;
  WriteBytes(folder / "l.txt", "1;101010101;A;\n");
  const FailingFileSystem fs(FailingFileSystem::Call::kRead, 1, EIO);
  const Outcome run = Prepare(folder / "l.txt", fs);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot read \"" + folder / "l.txt" +
                                    "\": " + std::string(testing::kDeviceError)}));
  EXPECT_EQ(folder.Entries(), (Lines{"l.txt"}));
}

// One system call that fails during a run: the kind of call, which one of that kind counted from
// 1, and the output that the error must name.
struct WriteFaultCase {
  FailingFileSystem::Call call;
  int nth;
  const char* file;  // the output the error names; nullptr: the folder
};

// Prints the kind and count of the failing call, such as "#3", which leads to the step in the list
// of calls above the cases.
void PrintTo(const WriteFaultCase& c, std::ostream* out) {
  *out << "call " << static_cast<int>(c.call) << " #" << c.nth;
}

class WriteFaultTest : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(WriteFaultTest, a_failed_output_is_told_and_earlier_outputs_survive) {
  const WriteFaultCase& c = GetParam();
  if (c.call == FailingFileSystem::Call::kLink && kOpenUnnamed == 0) {
    GTEST_SKIP() << "this system has no unnamed files to name";
  }
  TempFolder folder;
  WriteBytes(folder / "l.txt", "1;101010101;A;\n");
  WriteBytes(folder / "Potential Errors.txt", "old report");
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");

  const FailingFileSystem fs(c.call, c.nth, ENOSPC);
  const Outcome run = Prepare(folder / "l.txt", fs);

  const std::string failed =
      c.file == nullptr ? "write into \"" + folder.path() : "write \"" + folder / c.file;
  EXPECT_EQ(run.sink.errors,
            (Lines{"cannot " + failed + "\": " + std::string(testing::kDiskFull)}));
  EXPECT_TRUE(run.sink.messages.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
  EXPECT_EQ(ReadBytes(folder / "Potential Errors.txt"), "old report");
  EXPECT_EQ(folder.Entries(), (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", "l.txt"}));
}

// The calls of a run, in order. Opens: 1 the list, once, to tell what it is,
// read it and hash it, 2 the report's temporary file, 3 the upload file's
// (once the passes are done), 4 the earlier report, to read which list it
// names, 5 the commit's journal. Writes: the report, the upload file, the
// journal. Syncs: the upload file, then the report, then the journal; the
// folder once the commit is final. Closes: the list's, the earlier report's,
// the journal's (3); then links and closes: the upload file, then the
// report; last the folder's, synced (where a folder opens to be synced),
// whose failure no longer changes anything. Renames: 1 the journal into
// place, 2 and 3 the earlier report and upload file aside, 4 and 5 the new
// upload file and report into place. Unlinks: 1 the journal, which makes the
// commit final.
const char* const kReport = "Potential Errors.txt";
const char* const kUpload = "Ready for TIN Match.txt";
using Call = FailingFileSystem::Call;
INSTANTIATE_TEST_SUITE_P(
    preparation_run, WriteFaultTest,
    ::testing::Values(
        WriteFaultCase{Call::kOpen, 2, kReport}, WriteFaultCase{Call::kOpen, 3, kUpload},
        WriteFaultCase{Call::kOpen, 5, nullptr}, WriteFaultCase{Call::kWrite, 1, kReport},
        WriteFaultCase{Call::kWrite, 2, kUpload}, WriteFaultCase{Call::kWrite, 3, nullptr},
        WriteFaultCase{Call::kFsync, 1, kUpload}, WriteFaultCase{Call::kFsync, 2, kReport},
        WriteFaultCase{Call::kFsync, 3, nullptr}, WriteFaultCase{Call::kLink, 1, kUpload},
        WriteFaultCase{Call::kClose, 3, nullptr}, WriteFaultCase{Call::kClose, 4, kUpload},
        WriteFaultCase{Call::kClose, 5, kReport}, WriteFaultCase{Call::kRename, 1, nullptr},
        // Once outputs are moved, the earlier ones go back.
        WriteFaultCase{Call::kRename, 2, kReport}, WriteFaultCase{Call::kRename, 3, kUpload},
        WriteFaultCase{Call::kRename, 4, kUpload}, WriteFaultCase{Call::kRename, 5, kReport},
        WriteFaultCase{Call::kUnlink, 1, nullptr}));

// Which list the earlier report was for is only said: a report that cannot
// be read says nothing, and the run goes on.
TEST(preparation_run, an_earlier_report_that_cannot_be_read_is_replaced_all_the_same) {
  TempFolder folder;
  WriteBytes(folder / "l.txt", "1;101010101;A;\n");
  WriteBytes(folder / "Potential Errors.txt",
             "Today's Date: 01/02/24\r\nFile being reviewed: x\r\n");
  const FailingFileSystem fs(FailingFileSystem::Call::kOpen, 4, EACCES);
  const Outcome run = Prepare(folder / "l.txt", fs);
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_TRUE(run.summary.replaced_list.empty());
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "1;101010101;A;\r\n");
}

TEST(preparation_run, a_report_that_cannot_be_put_in_place_takes_a_new_upload_file_with_it) {
  TempFolder folder;
  WriteBytes(folder / "l.txt", "1;101010101;A;\n");
  // No earlier outputs: the journal is renamed (1), the upload file (2), the
  // report is not (3).
  const FailingFileSystem fs(FailingFileSystem::Call::kRename, 3, EACCES);
  const Outcome run = Prepare(folder / "l.txt", fs);
  EXPECT_EQ(run.sink.errors, (Lines{"cannot write \"" + folder / "Potential Errors.txt" +
                                    "\": " + std::string(testing::kAccessDenied)}));
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(folder.Entries(), (Lines{"l.txt"}));
}

TEST(preparation_run, a_folder_that_cannot_be_synced_still_gets_its_files) {
  TempFolder folder;
  WriteBytes(folder / "l.txt", "1;101010101;A;\n");
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
  // Syncs 1 to 3 are the upload file, the report and the journal; the fourth is the folder's own.
  // Some file systems answer EINVAL when a folder is synced, so the run treats this one as no
  // failure, unlike the first three.
  const FailingFileSystem fs(FailingFileSystem::Call::kFsync, 4, EINVAL);
  const Outcome run = Prepare(folder / "l.txt", fs);
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "1;101010101;A;\r\n");
  EXPECT_EQ(folder.Entries(), (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", "l.txt"}));
}

// A file that is not a payee list is refused: nothing written, and the
// earlier outputs beside it stay as they were.
TEST(preparation_run, what_is_not_a_payee_list_is_refused_and_nothing_is_written) {
  struct Case {
    const char* list;
    const char* reason;
  };
  for (const Case& c :
       {Case{"", "the list holds no payee lines (the file is empty or blank)"},
        Case{"\r\n  \r\n\t\r\n", "the list holds no payee lines (the file is empty or blank)"},
        Case{"TIN,NAME\r\n101010101,ACME\r\n",
             "it looks like a .csv file (its fields are separated by commas, not \";\")"},
        Case{"1\t101010101\tACME\n",
             "it looks like a .csv file (its fields are separated by tabs, not \";\")"},
        Case{"Today's Date: 03/07/24\r\nFile being reviewed: /x/l.txt\r\n",
             "no line has the form TYPE;TIN;NAME;"},
        // Its codes would become account numbers.
        Case{"1;101010101;ACME;1\r\n2;202020202;JANE ROE;A-7;0\r\n",
             "it looks like the service's results file: use Convert"}}) {
    TempFolder folder;
    WriteBytes(folder / "l.txt", c.list);
    WriteBytes(folder / "Potential Errors.txt", "old report");
    WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
    const Outcome run = Prepare(folder / "l.txt");
    EXPECT_EQ(run.sink.errors, (Lines{"cannot prepare \"" + folder / "l.txt" + "\": " + c.reason}));
    EXPECT_TRUE(run.sink.messages.empty());
    EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
    EXPECT_EQ(ReadBytes(folder / "Potential Errors.txt"), "old report");
    EXPECT_EQ(folder.Entries(),
              (Lines{"Potential Errors.txt", "Ready for TIN Match.txt", "l.txt"}));
  }
}

// When the passes leave no row, nothing is written: an empty upload file
// would take the place of a good one. The message says what each pass
// removed, and when the TIN and the name look swapped.
struct NothingToUploadCase {
  const char* what;
  const char* name;
  const char* list;
  const char* message;  // after the list's path
};

void PrintTo(const NothingToUploadCase& c, std::ostream* out) { *out << c.what; }

class NothingToUploadTest : public ::testing::TestWithParam<NothingToUploadCase> {};

TEST_P(NothingToUploadTest, writes_nothing_and_says_what_removed_the_rows) {
  const NothingToUploadCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / c.name, c.list);
  WriteBytes(folder / "Potential Errors.txt", "old report");
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
  const Lines before = folder.Entries();

  const Outcome run = Prepare(folder / c.name);

  EXPECT_EQ(run.sink.messages,
            (Lines{"No row of \"" + folder / c.name + "\" can be uploaded: " + c.message +
                   " Nothing was written; the files of earlier runs are as "
                   "they were."}));
  EXPECT_TRUE(run.sink.errors.empty());
  EXPECT_FALSE(run.summary.ready);
  EXPECT_EQ(run.summary.rows_written, 0u);
  EXPECT_EQ(ReadBytes(folder / "Potential Errors.txt"), "old report");
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
  EXPECT_EQ(folder.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    preparation_run, NothingToUploadTest,
    ::testing::Values(
        NothingToUploadCase{"every row removed", "l.txt",
                            "1;12345;SHORT;\r\n1;12345;SHORT;\r\n4;101010101;BAD TYPE;\r\n",
                            "of its 3 rows, the TIN quality pass removed 2, the duplicate TIN pass "
                            "0, the TIN type pass 1 and the name pass 0."},
        NothingToUploadCase{"one row", "l.txt", "1;101010101;...;\r\n",
                            "of its 1 row, the TIN quality pass removed 0, the duplicate TIN pass "
                            "0, the TIN type pass 0 and the name pass 1."},
        // A header naming no TIN column: the sheet is read by position.
        NothingToUploadCase{
            "columns A and B swapped", "l.csv",
            "Payee,Number\r\nJOHN SMITH,412-55-0198\r\nACME LLC,12-3456780\r\nJANE ROE,412 55 "
            "0199\r\nNO TIN,\r\n",
            "of its 4 rows, the TIN quality pass removed 4, the duplicate TIN pass 0, the TIN type "
            "pass 0 and the name pass 0. Columns A and B look swapped: most rows hold a name in "
            "column A and nine digits in column B (the TIN goes in column A, the name in column "
            "B)."},
        // The columns the header row names, with each other's cells beneath.
        NothingToUploadCase{
            "the header's TIN and name columns swapped", "l.csv",
            "Vendor ID,Tax ID,Vendor Name\r\nV1,JOHN SMITH,412-55-0198\r\nV2,ACME "
            "LLC,12-3456780\r\n",
            "of its 2 rows, the TIN quality pass removed 2, the duplicate TIN pass 0, the TIN type "
            "pass 0 and the name pass 0. The TIN and name columns look swapped: most rows hold a "
            "name in column B and nine digits in column C (the header row names column B as the "
            "TIN, column C as the name)."},
        NothingToUploadCase{
            "the TIN and the name swapped", "l.txt",
            "2;JOHN SMITH;412550198;\r\n1;ACME LLC;12-3456780;\r\n",
            "of its 2 rows, the TIN quality pass removed 2, the duplicate TIN pass 0, the TIN type "
            "pass 0 and the name pass 0. The TIN and the name look swapped: most lines hold a name "
            "where the TIN goes and nine digits where the name goes (each line is "
            "TYPE;TIN;NAME;)."},
        // Half the rows are not most of them.
        NothingToUploadCase{"half the rows swapped", "l.txt",
                            "2;JOHN SMITH;412550198;\r\n2;12345;JANE ROE;\r\n",
                            "of its 2 rows, the TIN quality pass removed 2, the duplicate TIN pass "
                            "0, the TIN type pass 0 and the name pass 0."}),
    [](const ::testing::TestParamInfo<NothingToUploadCase>& param) {
      std::string name;
      for (const char c : std::string(param.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A run over another list's outputs says whose it replaced; over its own,
// nothing.
TEST(preparation_run, the_summary_names_the_other_list_whose_outputs_it_replaced) {
  TempFolder folder;
  WriteBytes(folder / "first.txt", "1;101010101;ACME;\r\n");
  WriteBytes(folder / "second.txt", "1;202020202;ROE;\r\n");

  EXPECT_EQ(Prepare(folder / "first.txt").summary.replaced_list, "");
  const Outcome second = Prepare(folder / "second.txt");
  EXPECT_EQ(second.summary.replaced_list, folder / "first.txt");
  const Lines lines = SummaryLines(second.summary);
  EXPECT_EQ(lines.back(), "Replaced the outputs of: " + folder / "first.txt");
  EXPECT_EQ(Prepare(folder / "second.txt").summary.replaced_list, "");
}

TEST(preparation_run, the_summary_counts_blank_rows_when_there_are_any) {
  PreparationSummary summary;
  summary.rows_read = 2;
  summary.rows_written = 2;
  EXPECT_EQ(SummaryLines(summary)[0], "Rows read: 2");
  EXPECT_EQ(SummaryLines(summary)[1], "Removed by the TIN quality pass: 0");
  summary.blank_rows_skipped = 1000;
  EXPECT_EQ(SummaryLines(summary)[1], "Blank rows skipped: 1,000");
}

TEST(preparation_run, a_list_past_the_row_limit_is_refused_with_the_limit) {
  TempFolder folder;
  WriteBytes(folder / "l.txt", "1;101010101;A;\n1;202020202;B;\n1;303030303;C;\n");
  RecordingSink sink;
  PreparationOptions options;
  // The third row is one too many. The run must refuse the whole list and not prepare the first
  // two rows, because an upload file cut short would look complete.
  options.list_limits.rows = 2;
  const auto summary = RunPreparation(InputFor(folder / "l.txt"), sink, options);
  EXPECT_EQ(sink.errors,
            (Lines{"cannot read \"" + folder / "l.txt" + "\": the list has more than 2 rows"}));
  EXPECT_FALSE(summary.ready);
  EXPECT_EQ(folder.Entries(), (Lines{"l.txt"}));
}

// The list itself is never taken for an earlier output, whatever its name,
// unless a new file of that name replaces it.
TEST(preparation_run, a_list_named_like_an_earlier_upload_file_stays) {
  TempFolder folder;
  const std::string list = folder / "Ready for TIN Match (1 of 2).txt";
  WriteBytes(list, "1;101010101;A;\n");
  // A part left by an earlier run. This run writes the single plain file, so the old part goes,
  // while the list, whose name has the same form, must stay.
  WriteBytes(folder / "Ready for TIN Match (2 of 2).txt", "2;202020202;B;\r\n");
  const Outcome run = Prepare(list);
  ASSERT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(folder.Entries(), (Lines{"Potential Errors.txt", "Ready for TIN Match (1 of 2).txt",
                                     "Ready for TIN Match.txt"}));
  EXPECT_EQ(ReadBytes(list), "1;101010101;A;\n");
}

TEST(preparation_run, a_missing_output_folder_is_told) {
  TempFolder folder;
  WriteBytes(folder / "l.txt", "1;101010101;A;\n");
  RecordingSink sink;
  PreparationOptions options;
  options.today = [] { return kSeventhOfMarch; };
  const auto summary = RunPreparation({folder / "l.txt", folder / "gone", "l.txt"}, sink, options);
  EXPECT_EQ(sink.errors,
            (Lines{"cannot write \"" + JoinPath(folder / "gone", "Potential Errors.txt") +
                   "\": " + std::string(testing::kNoSuchFolder)}));
  EXPECT_FALSE(summary.ready);
}

#ifndef _WIN32
// A list deep in folders with long names, its path past 2,048 bytes, is
// prepared like any other; a path longer than any system opens says so.
TEST(preparation_run, long_paths_are_prepared_and_too_long_ones_told) {
  TempFolder folder;
  std::string deep = folder.path();
  for (char c = 'a'; deep.size() < 2500; ++c) {
    deep += "/" + std::string(200, c);
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  WriteBytes(deep + "/l.txt", "1;101010101;ACME;\n");
  const Outcome run = Prepare(deep + "/l.txt");
  EXPECT_EQ(run.sink.messages, (Lines{"File is ready."}));
  EXPECT_EQ(ReadBytes(deep + "/Ready for TIN Match.txt"), "1;101010101;ACME;\r\n");

  const std::string too_long = "/" + std::string(40000, 'x') + ".txt";
  const Outcome refused = Prepare(too_long);
  EXPECT_EQ(refused.sink.errors, (Lines{"cannot prepare \"" + too_long +
                                        "\": the path is too long (over 32,767 bytes)"}));
  EXPECT_FALSE(refused.summary.ready);
}
#endif

TEST(preparation_run, no_folder_means_no_run) {
  RecordingSink sink;
  // Path given, folder and file name left empty. The run must end with a single error rather than
  // write its outputs to some folder of its own choice.
  const auto summary = RunPreparation({"/x/" + std::string(3000, 'a') + ".txt", "", ""}, sink);
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_NE(sink.errors[0].find("cannot tell which folder it is in"), std::string::npos);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(summary.ready);
}

}  // namespace
}  // namespace kestrin

namespace kestrin {
namespace {

// The real file system, slowed after each rename while a run puts its files
// in place, the moments another run could slip in between.
class SlowCommitFileSystem : public FileSystem {
 public:
  // The pause comes after the rename is done, so it widens the gap between two moves of one
  // commit. It is also made after a failed rename, whose result is passed on unchanged.
  int Rename(const char* from, const char* to) const override {
    const int result = FileSystem::Rename(from, to);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return result;
  }
};

TEST(preparation_run, runs_into_one_folder_at_once_leave_a_pair_from_one_run) {
  TempFolder lists, out;
  const std::string first = lists / "first.txt", second = lists / "second.txt";
  WriteBytes(first, "1;101010101;FIRST;\n");
  WriteBytes(second, "2;202020202;SECOND;\n");
  const SlowCommitFileSystem slow;
  // Runs in two threads at once. Options and sink are local to each call, while the folders and
  // the file system are shared by reference; they outlive the threads, which are joined within the
  // round.
  const auto prepare = [&](const std::string& list) {
    PreparationOptions options;
    options.output_folder = out.path();
    options.today = [] { return kSeventhOfMarch; };
    options.file_system = &slow;
    RecordingSink sink;
    EXPECT_TRUE(RunPreparation(InputFor(list), sink, options).ready);
  };
  // Which run ends last is left to chance, so several rounds are made. From the second round on,
  // each commit also has an earlier pair to move aside.
  for (int round = 0; round < 5; ++round) {
    std::thread one(prepare, first), two(prepare, second);
    one.join();
    two.join();
    const std::string upload = ReadBytes(out / "Ready for TIN Match.txt");
    const Lines report = LinesOf(ReadBytes(out / "Potential Errors.txt"));
    // Either run may win. The upload file tells which one did, and the report must name the same
    // list; a report from the other run would mean that the two commits were mixed.
    const std::string& reviewed = upload == "1;101010101;FIRST;\r\n" ? first : second;
    EXPECT_TRUE(HasLine(report, "File being reviewed: " + reviewed))
        << "round " << round << ": the upload file holds " << upload;
  }
  // Both runs use journals and temporary files in this one folder, and none may remain after ten
  // runs.
  EXPECT_EQ(out.Entries(), (Lines{"Potential Errors.txt", "Ready for TIN Match.txt"}));
}

TEST(preparation_run, an_output_folder_takes_the_outputs_and_the_list_folder_stays_clean) {
  TempFolder lists, out;
  WriteBytes(lists / "payees.txt", "1;101010101;A;\n");
  PreparationOptions options;
  // Takes precedence over the list's own folder, which InputFor still fills in. The summary's
  // paths must point to this folder too, since a caller finds the files by them.
  options.output_folder = out.path();
  options.today = [] { return kSeventhOfMarch; };
  RecordingSink sink;
  const PreparationSummary summary = RunPreparation(InputFor(lists / "payees.txt"), sink, options);
  EXPECT_TRUE(summary.ready);
  ASSERT_EQ(summary.uploads.size(), 1u);
  EXPECT_EQ(summary.uploads[0].path, out / "Ready for TIN Match.txt");
  EXPECT_EQ(summary.uploads[0].rows, 1u);
  EXPECT_EQ(summary.report_path, out / "Potential Errors.txt");
  EXPECT_EQ(ReadBytes(out / "Ready for TIN Match.txt"), "1;101010101;A;\r\n");
  EXPECT_EQ(lists.Entries(), (Lines{"payees.txt"}));
}

}  // namespace
}  // namespace kestrin
