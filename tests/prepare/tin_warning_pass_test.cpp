/*
 * Runs RunTinWarningPass over rows of each type and checks the report, the returned count and that
 * neither the rows nor the queue change. The type decides which rules are applied to the TIN: EIN
 * rules for 1, SSN rules for 2, and both for 3.
 */
#include "prepare/tin_warning_pass.h"

#include <gtest/gtest.h>

#include "payee_rows_for_tests.h"
#include "report_lines.h"

namespace kestrin {
namespace {

using testing::AddRow;
using testing::LinesOf;
using Lines = std::vector<std::string>;

TEST(tin_warning_pass, warns_by_type_and_keeps_every_row) {
  PayeeRows rows;
  AddRow(rows, "2", "123456780", "GOOD SSN");
  AddRow(rows, "2", "000001234", "TWO RULES");
  AddRow(rows, "1", "071234567", "BAD PREFIX");
  AddRow(rows, "1", "000001234", "PREFIX ONLY");
  // Type 3 warns only when both readings fail. 071234567 has no EIN prefix but passes as an SSN,
  // 912345678 fails as an SSN but has the assigned prefix 91, and 970001234 fails as both.
  AddRow(rows, "3", "071234567", "COULD BE AN SSN");
  AddRow(rows, "3", "912345678", "COULD BE AN EIN");
  AddRow(rows, "3", "970001234", "NEITHER");
  Report report;
  RowQueue queued;

  EXPECT_EQ(RunTinWarningPass(report, rows, queued), 4u);

  EXPECT_EQ(LinesOf(report),
            (Lines{"  Line 2 - TIN 000001234 cannot have been issued: the area 000 is never "
                   "issued. Name is TWO RULES.",
                   "  Line 2 - TIN 000001234 cannot have been issued: the group 00 is never "
                   "issued. Name is TWO RULES.",
                   "  Line 3 - TIN 071234567 cannot have been issued: the prefix 07 is not one "
                   "the IRS assigns. Name is BAD PREFIX.",
                   "  Line 4 - TIN 000001234 cannot have been issued: the prefix 00 is not one "
                   "the IRS assigns. Name is PREFIX ONLY.",
                   "  Line 7 - TIN 970001234 cannot have been issued as an SSN, ITIN, ATIN or "
                   "EIN. Name is NEITHER."}));
  EXPECT_EQ(rows.size(), 7u);
  EXPECT_TRUE(queued.empty());
}

TEST(tin_warning_pass, says_so_when_nothing_is_found) {
  PayeeRows rows;
  AddRow(rows, "1", "123456789", "ACME");
  AddRow(rows, "2", "123456789", "JANE ROE");
  Report report;
  RowQueue queued;
  EXPECT_EQ(RunTinWarningPass(report, rows, queued), 0u);
  EXPECT_EQ(LinesOf(report), (Lines{"  - No TIN warnings."}));

  // No rows at all gives the same closing line as rows without a finding.
  Report empty;
  PayeeRows none;
  EXPECT_EQ(RunTinWarningPass(empty, none, queued), 0u);
  EXPECT_EQ(LinesOf(empty), (Lines{"  - No TIN warnings."}));
}

}  // namespace
}  // namespace kestrin
