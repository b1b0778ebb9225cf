#include "app/dialog_jobs.h"

#include <gtest/gtest.h>

namespace {

TEST(dialog_jobs, preparation_details_give_every_pass_and_name_every_file) {
  kestrin::PreparationSummary summary;
  summary.rows_read = 250345;
  summary.removed_by_pass = {1, 20, 300, 4000, 0};
  summary.warned_by_pass = {0, 0, 0, 0, 55};
  summary.rows_written = 246024;
  summary.report_path = "/srv/lists/Potential Errors.txt";
  summary.uploads = {{"/srv/lists/Ready for TIN Match (1 of 3).txt", 100000},
                     {"/srv/lists/Ready for TIN Match (2 of 3).txt", 100000},
                     {"/srv/lists/Ready for TIN Match (3 of 3).txt", 46024}};
  EXPECT_EQ(PreparationDetails(summary),
            "Rows read: 250345\n"
            "Removed by the TIN quality pass: 1\n"
            "Removed by the duplicate TIN pass: 20\n"
            "Removed by the TIN type pass: 300\n"
            "Removed by the name pass: 4000\n"
            "Kept with warnings by the TIN warning pass: 55\n"
            "Rows written: 246024\n"
            "Report: /srv/lists/Potential Errors.txt\n"
            "Upload file: /srv/lists/Ready for TIN Match (1 of 3).txt (100000 rows)\n"
            "Upload file: /srv/lists/Ready for TIN Match (2 of 3).txt (100000 rows)\n"
            "Upload file: /srv/lists/Ready for TIN Match (3 of 3).txt (46024 rows)");
}

TEST(dialog_jobs, preparation_details_say_first_what_a_list_was_read_as) {
  kestrin::PreparationSummary summary;
  summary.read_as = "an .xlsx workbook named payees.xls";
  summary.rows_read = 2;
  summary.rows_written = 2;
  summary.report_path = "/srv/lists/Potential Errors.txt";
  summary.uploads = {{"/srv/lists/Ready for TIN Match.txt", 2}};
  const std::string details = PreparationDetails(summary);
  EXPECT_EQ(details.substr(0, details.find("Removed")),
            "Read as: an .xlsx workbook named payees.xls\n"
            "Rows read: 2\n");
  EXPECT_TRUE(details.ends_with("\nUpload file: /srv/lists/Ready for TIN Match.txt")) << details;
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
