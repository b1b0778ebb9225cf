/*
 * Runs RunTinTypePass over small sets of rows and checks both things it produces: the report lines
 * for a reader and the queue of row indexes. Types 1, 2 and 3 pass; another type must appear in
 * both.
 */
#include "prepare/tin_type_pass.h"

#include <gtest/gtest.h>

#include "payee_rows_for_tests.h"
#include "report_lines.h"

namespace kestrin {
namespace {

using testing::AddRow;
using testing::LinesOf;
using Lines = std::vector<std::string>;

TEST(tin_type_pass, reports_and_queues_every_other_type) {
  PayeeRows rows;
  // A type byte that is not UTF-8 is read as Windows-1252, as every text in
  // the rows is.
  for (const char* type : {"1", "4", "2", "A", "3", "\xEF", "11"})
    AddRow(rows, type, "101010101", "N");
  Report report;
  RowQueue queued;
  RunTinTypePass(report, rows, queued);
  EXPECT_EQ(LinesOf(report), (Lines{"Line 2 - Type is 4, which is incorrect.",
                                    "Line 4 - Type is A, which is incorrect.",
                                    "Line 6 - Type is \u00EF, which is incorrect.",
                                    "Line 7 - Type is 11, which is incorrect."}));
  EXPECT_EQ(queued, (RowQueue{1, 3, 5, 6}));
}

TEST(tin_type_pass, valid_types_write_only_the_closing_line) {
  PayeeRows rows;
  for (const char* type : {"1", "2", "3"}) AddRow(rows, type, "101010101", "N");
  Report report;
  RowQueue queued;
  RunTinTypePass(report, rows, queued);
  // The closing line stands in for findings and does not follow them: the test above expects no
  // such line after its four reports.
  EXPECT_EQ(LinesOf(report), (Lines{"  - All TIN types have value of 1, 2 or 3."}));
  EXPECT_TRUE(queued.empty());
}

}  // namespace
}  // namespace kestrin
