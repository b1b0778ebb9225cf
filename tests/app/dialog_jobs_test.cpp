/*
 * Checks the text the boxes show after a job has finished. Each test fills a summary by hand, with
 * no list or results file read, and compares what PreparationDetails or ConversionDetails makes of
 * it. That text has two parts with a blank line between them: sentences that say the outcome in
 * words, then one line for each count and file. Some tests compare the whole text, others cut out
 * or anchor the part they are about, so a new line among the counts can break several of them at
 * once.
 */
#include "app/dialog_jobs.h"

#include <gtest/gtest.h>

namespace {

// The numbers agree with each other: 1 + 20 + 300 + 4,000 rows removed make 4,321, and 250,345
// less 4,321 leaves the 246,024 written, which is also the sum of the three uploads.
TEST(dialog_jobs, preparation_details_give_every_pass_and_name_every_file) {
  kestrin::PreparationSummary summary;
  summary.rows_read = 250345;
  // Both arrays have one entry for each pass, in the same order. The first four passes appear in
  // the text as removing rows and the last two as warning, so entries 4 and 5 here get no
  // "Removed" line.
  summary.removed_by_pass = {1, 20, 300, 4000, 0, 0};
  // The 55 warned rows are kept, so they are not taken off the rows written. The last pass warned
  // about nothing and still gets its line, with 0.
  summary.warned_by_pass = {0, 0, 0, 0, 55, 0};
  summary.rows_written = 246024;
  summary.report_path = "/srv/lists/Potential Errors.txt";
  summary.uploads = {{"/srv/lists/Ready for TIN Match (1 of 3).txt", 100000},
                     {"/srv/lists/Ready for TIN Match (2 of 3).txt", 100000},
                     {"/srv/lists/Ready for TIN Match (3 of 3).txt", 46024}};
  // With several uploads each file line carries its own row count.
  EXPECT_EQ(PreparationDetails(summary),
            "246,024 of 250,345 rows are ready to upload, split into 3 files of at most 100,000 "
            "rows: upload each of them.\n"
            "4,321 rows were removed and 55 rows were kept with warnings to check: Potential "
            "Errors.txt says which and why.\n\n"
            "Rows read: 250,345\n"
            "Removed by the TIN quality pass: 1\n"
            "Removed by the duplicate TIN pass: 20\n"
            "Removed by the TIN type pass: 300\n"
            "Removed by the name pass: 4,000\n"
            "Kept with warnings by the TIN warning pass: 55\n"
            "Kept with warnings by the name warning pass: 0\n"
            "Rows written: 246,024\n"
            "Report: /srv/lists/Potential Errors.txt\n"
            "Upload file: /srv/lists/Ready for TIN Match (1 of 3).txt (100,000 rows)\n"
            "Upload file: /srv/lists/Ready for TIN Match (2 of 3).txt (100,000 rows)\n"
            "Upload file: /srv/lists/Ready for TIN Match (3 of 3).txt (46,024 rows)");
}

// Twenty upload files (a list of 2,000,000 rows) are one line, not twenty:
// how many, where, and the first and last names. The numbers are the
// window's one style, as kestrin-cli's are its own.
TEST(dialog_jobs, many_upload_files_are_one_line_and_numbers_are_grouped) {
  kestrin::PreparationSummary summary;
  summary.rows_read = 2000000;
  summary.rows_written = 2000000;
  summary.report_path = "/srv/lists/Potential Errors.txt";
  // Part numbers start at 1, as in the file names.
  for (int part = 1; part <= 20; ++part) {
    summary.uploads.push_back(
        {"/srv/lists/Ready for TIN Match (" + std::to_string(part) + " of 20).txt", 100000});
  }
  const std::string details = PreparationDetails(summary);
  // The line breaks at both ends make this match a whole line, not a part of one.
  EXPECT_NE(details.find("\nRows read: 2,000,000\n"), std::string::npos) << details;
  EXPECT_NE(details.find("\nRows written: 2,000,000\n"), std::string::npos) << details;
  // The folder is given once and the last name is cut to the part that differs. As ends_with is
  // used, no line for a single file may follow.
  EXPECT_TRUE(
      details.ends_with("\nReport: /srv/lists/Potential Errors.txt\n"
                        "20 upload files in /srv/lists: Ready for TIN Match (1 of "
                        "20).txt \u2026 (20 of 20).txt"))
      << details;
  // kestrin-cli's own lines stay as they are.
  EXPECT_EQ(kestrin::SummaryLines(summary)[0], "Rows read: 2000000");
}

// The first lines say in words what the counts below them say; one upload
// file is not called a split, and a clean list says nothing was removed.
TEST(dialog_jobs, preparation_details_say_in_words_what_was_removed_and_warned_about) {
  // The words are the text up to the count lines, for the given numbers of removed rows, warned
  // rows and upload files.
  struct Case {
    std::size_t removed, warned, uploads;
    const char* words;
  } const cases[] = {
      {0, 0, 1, "9 of 9 rows are ready to upload.\nNo row was removed.\n"},
      {1, 0, 1,
       "9 of 9 rows are ready to upload.\n1 row was removed: Potential Errors.txt says which "
       "and why.\n"},
      {0, 1, 2,
       "9 of 9 rows are ready to upload, split into 2 files of at most 100,000 rows: upload "
       "each of them.\nNo row was removed; 1 row was kept with warnings to check: Potential "
       "Errors.txt says which and why.\n"},
  };
  for (const Case& c : cases) {
    kestrin::PreparationSummary summary;
    // Nine rows read and written in every case, even where one is removed: the sentence about
    // removed rows has to come from the pass counts, not from the difference of these two.
    summary.rows_read = 9;
    summary.rows_written = 9;
    // The first pass removes rows and the last one warns, so each count reaches its own half of
    // the sentence.
    summary.removed_by_pass[0] = c.removed;
    summary.warned_by_pass[kestrin::kPassCount - 1] = c.warned;
    // Only the number of uploads matters here, so they are left without names or rows.
    summary.uploads.resize(c.uploads);
    const std::string details = PreparationDetails(summary);
    // The search finds the second of the two line breaks before "Rows read:", so the first stays
    // in the slice and the expected words end in one.
    EXPECT_EQ(details.substr(0, details.find("\nRows read:")), c.words);
  }
}

TEST(dialog_jobs, preparation_details_name_what_a_list_was_read_as_above_its_counts) {
  kestrin::PreparationSummary summary;
  summary.read_as = "an .xlsx workbook named payees.xls";
  summary.rows_read = 2;
  summary.rows_written = 2;
  summary.report_path = "/srv/lists/Potential Errors.txt";
  summary.uploads = {{"/srv/lists/Ready for TIN Match.txt", 2}};
  // The words first, then the summary's lines, which begin with it.
  const std::string details = PreparationDetails(summary);
  // The slice runs from just after the blank line to the first "Removed" with a capital; "No row
  // was removed." in the words above does not match it.
  const std::size_t lines = details.find("\n\n") + 2;
  EXPECT_EQ(details.substr(lines, details.find("Removed") - lines),
            "Read as: an .xlsx workbook named payees.xls\n"
            "Rows read: 2\n");
  // A single upload file is named without a row count, which would only repeat the rows written.
  EXPECT_TRUE(details.ends_with("\nUpload file: /srv/lists/Ready for TIN Match.txt")) << details;
}

// A sheet read by the columns its header row names says which, above the
// counts, as the command line does.
TEST(dialog_jobs, preparation_details_name_the_columns_a_header_row_named) {
  kestrin::PreparationSummary summary;
  // The columns need a value before the lines below can write through the arrow.
  summary.columns = kestrin::ListColumns{};
  summary.columns->reading = kestrin::ListReading::kByHeader;
  // Counted from 0, so 2 is told as row 3 with rows 1 to 2 above it.
  summary.columns->header_row = 2;
  // Column numbers start at 0 as well: 2 is told as C, 1 as B and 0 as A.
  summary.columns->tin = {2, "Tax ID"};
  summary.columns->name = {1, "Vendor Name"};
  summary.columns->account = {0, "Vendor ID"};
  summary.rows_read = 2;
  summary.rows_written = 2;
  const std::string details = PreparationDetails(summary);
  const std::size_t lines = details.find("\n\n") + 2;
  EXPECT_EQ(details.substr(lines, details.find("Removed") - lines),
            "Columns read: TIN from C (Tax ID), name from B (Vendor Name), account from A "
            "(Vendor ID)\n"
            "Header row: row 3 (rows 1 to 2 above it passed over)\n"
            "Rows read: 2\n");
}

// The box after Convert gives the counts kestrin-cli prints, below the
// match rate in words.
TEST(dialog_jobs, conversion_details_give_the_match_rate_and_the_lines_of_each_code) {
  kestrin::ConversionSummary summary;
  summary.lines = 8;
  // The position is the result code. Codes 0, 6, 7 and 8 have one line each, so 4 of the 8 lines
  // match: 50.0%.
  summary.lines_by_code = {1, 1, 0, 1, 0, 0, 1, 1, 1};  // 0, 6, 7, 8 match
  summary.lines_without_code = 1;
  summary.workbook_path = "/srv/answers/Tin Match Results.xlsx";
  EXPECT_EQ(ConversionDetails(summary),
            "8 lines converted, 50.0% matched.\n\n"
            "Lines converted: 8\n"
            "Code 0: 1\nCode 1: 1\nCode 2: 0\nCode 3: 1\nCode 4: 0\nCode 5: 0\nCode 6: 1\n"
            "Code 7: 1\nCode 8: 1\n"
            "No recognised code: 1\n"
            "Match rate: 50.0% (4 of 8 lines with code 0, 6, 7 or 8)\n"
            "Workbook: /srv/answers/Tin Match Results.xlsx");
  // With no lines there is nothing to divide by, so both the sentence and the rate line say so in
  // words instead of giving a percentage.
  summary.lines = 0;
  summary.lines_by_code = {};
  const std::string none = ConversionDetails(summary);
  EXPECT_TRUE(none.starts_with("0 lines converted, no lines to match.\n\nLines converted: 0\n"))
      << none;
  EXPECT_NE(none.find("\nMatch rate: no lines\n"), std::string::npos) << none;
}

TEST(dialog_jobs, conversion_details_say_how_the_list_and_the_results_account_for_each_other) {
  kestrin::ConversionSummary summary;
  summary.lines = 1200;
  summary.lines_by_code[0] = 1200;
  summary.workbook_path = "/srv/answers/Tin Match Results.xlsx";
  summary.list_path = "/srv/lists/payees.xlsx";
  // In the order of the lines expected below: list rows, rows not sent, rows sent without a
  // result, and lines without a list row.
  summary.join = {1300, 99, 1, 1000};
  const std::string details = ConversionDetails(summary);
  // The verb follows each number: "99 rows were" but "1 row sent has".
  EXPECT_TRUE(details.starts_with(
      "1,200 lines converted, 100.0% matched.\n"
      "Joined to the payee list: 99 rows were not sent and 1 row sent has no result (the "
      "Follow-up sheet lists them); 1,000 lines have no row in the list.\n\n"))
      << details;
  // The sentence above groups its thousands, while these count lines give 1300 and 1000 plain.
  EXPECT_TRUE(
      details.ends_with("\nList: /srv/lists/payees.xlsx\n"
                        "List rows: 1300\n"
                        "List rows not sent: 99\n"
                        "List rows sent without a result: 1\n"
                        "Lines without a list row: 1000\n"
                        "Workbook: /srv/answers/Tin Match Results.xlsx"))
      << details;
}

}  // namespace
