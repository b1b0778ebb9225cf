#include "app/dialog_jobs.h"

#include <gtest/gtest.h>

namespace {

TEST(dialog_jobs, preparation_details_add_up_every_pass_and_name_both_files) {
  kestrin::PreparationSummary summary;
  summary.rows_read = 12345;
  summary.removed_by_pass = {1, 20, 300, 4000};
  summary.rows_written = 8024;
  summary.upload_path = "/srv/lists/Ready for TIN Match.txt";
  summary.report_path = "/srv/lists/Potential Errors.txt";
  EXPECT_EQ(PreparationDetails(summary),
            "12,345 rows read, 4,321 removed, 8,024 written.\n"
            "Upload file: /srv/lists/Ready for TIN Match.txt\n"
            "Errors found: /srv/lists/Potential Errors.txt");
}

TEST(dialog_jobs, preparation_details_say_what_a_list_was_read_as) {
  kestrin::PreparationSummary summary;
  summary.read_as = "an .xlsx workbook named payees.xls";
  summary.rows_read = 2;
  summary.rows_written = 2;
  summary.upload_path = "/srv/lists/Ready for TIN Match.txt";
  summary.report_path = "/srv/lists/Potential Errors.txt";
  EXPECT_EQ(PreparationDetails(summary),
            "Read as an .xlsx workbook named payees.xls.\n"
            "2 rows read, 0 removed, 2 written.\n"
            "Upload file: /srv/lists/Ready for TIN Match.txt\n"
            "Errors found: /srv/lists/Potential Errors.txt");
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
