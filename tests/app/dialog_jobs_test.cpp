#include "app/dialog_jobs.h"

#include <gtest/gtest.h>

namespace {

TEST(dialog_jobs, preparation_details_give_every_pass_and_name_every_file) {
  kestrin::PreparationSummary summary;
  summary.rows_read = 250345;
  summary.removed_by_pass = {1, 20, 300, 4000, 0, 0};
  summary.warned_by_pass = {0, 0, 0, 0, 55, 0};
  summary.rows_written = 246024;
  summary.report_path = "/srv/lists/Potential Errors.txt";
  summary.uploads = {{"/srv/lists/Ready for TIN Match (1 of 3).txt", 100000},
                     {"/srv/lists/Ready for TIN Match (2 of 3).txt", 100000},
                     {"/srv/lists/Ready for TIN Match (3 of 3).txt", 46024}};
  EXPECT_EQ(PreparationDetails(summary),
            "246,024 of 250,345 rows are ready to upload, split into 3 files of at most 100,000 "
            "rows: upload each of them.\n"
            "4,321 rows were removed and 55 rows were kept with warnings to check: Potential "
            "Errors.txt says which and why.\n\n"
            "Rows read: 250345\n"
            "Removed by the TIN quality pass: 1\n"
            "Removed by the duplicate TIN pass: 20\n"
            "Removed by the TIN type pass: 300\n"
            "Removed by the name pass: 4000\n"
            "Kept with warnings by the TIN warning pass: 55\n"
            "Kept with warnings by the name warning pass: 0\n"
            "Rows written: 246024\n"
            "Report: /srv/lists/Potential Errors.txt\n"
            "Upload file: /srv/lists/Ready for TIN Match (1 of 3).txt (100000 rows)\n"
            "Upload file: /srv/lists/Ready for TIN Match (2 of 3).txt (100000 rows)\n"
            "Upload file: /srv/lists/Ready for TIN Match (3 of 3).txt (46024 rows)");
}

// The first lines say in words what the counts below them say; one upload
// file is not called a split, and a clean list says nothing was removed.
TEST(dialog_jobs, preparation_details_say_in_words_what_was_removed_and_warned_about) {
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
    summary.rows_read = 9;
    summary.rows_written = 9;
    summary.removed_by_pass[0] = c.removed;
    summary.warned_by_pass[kestrin::kPassCount - 1] = c.warned;
    summary.uploads.resize(c.uploads);
    const std::string details = PreparationDetails(summary);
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
  const std::size_t lines = details.find("\n\n") + 2;
  EXPECT_EQ(details.substr(lines, details.find("Removed") - lines),
            "Read as: an .xlsx workbook named payees.xls\n"
            "Rows read: 2\n");
  EXPECT_TRUE(details.ends_with("\nUpload file: /srv/lists/Ready for TIN Match.txt")) << details;
}

// A sheet read by the columns its header row names says which, above the
// counts, as the command line does.
TEST(dialog_jobs, preparation_details_name_the_columns_a_header_row_named) {
  kestrin::PreparationSummary summary;
  summary.columns = kestrin::ListColumns{};
  summary.columns->reading = kestrin::ListReading::kByHeader;
  summary.columns->header_row = 2;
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

TEST(dialog_jobs, conversion_details_give_the_match_rate_of_codes_0_6_7_8) {
  kestrin::ConversionSummary summary;
  summary.lines = 8;
  summary.lines_by_code = {1, 1, 0, 1, 0, 0, 1, 1, 1};  // 0, 6, 7, 8 match
  summary.lines_without_code = 1;
  summary.workbook_path = "/srv/answers/Tin Match Results.xlsx";
  EXPECT_EQ(ConversionDetails(summary),
            "8 lines converted, 50.0% matched.\nWorkbook: /srv/answers/Tin Match Results.xlsx");
  summary.lines = 0;
  summary.lines_by_code = {};
  EXPECT_EQ(ConversionDetails(summary),
            "0 lines converted, no lines to match.\nWorkbook: /srv/answers/Tin Match Results.xlsx");
}

}  // namespace
