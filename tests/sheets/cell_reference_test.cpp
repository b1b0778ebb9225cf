/*
 * Checks ParseCellReference against a table of references in either letter case, up to the sheet's
 * last cell, and malformed or out-of-range ones it must refuse.
 */
#include "sheets/cell_reference.h"

#include <gtest/gtest.h>

namespace kestrin::sheets {
namespace {

struct ReferenceCase {
  const char* reference;
  bool valid;
  std::uint32_t row, column;
};

void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.reference; }

class CellReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(CellReferenceTest, reads_row_and_column) {
  // 99 is in no expected result, so a parser that returns true without writing both outputs fails.
  std::uint32_t row = 99, column = 99;
  ASSERT_EQ(ParseCellReference(GetParam().reference, &row, &column), GetParam().valid);
  if (!GetParam().valid) return;
  EXPECT_EQ(row, GetParam().row);
  EXPECT_EQ(column, GetParam().column);
}

// Results count from 0: aB12 is row 12 - 1 = 11 and column 1 * 26 + 2 - 1 = 27. XFE and row
// 1048577 lie one past the last column and row.
INSTANTIATE_TEST_SUITE_P(
    cell_reference, CellReferenceTest,
    ::testing::Values(ReferenceCase{"A1", true, 0, 0}, ReferenceCase{"a1", true, 0, 0},
                      ReferenceCase{"aB12", true, 11, 27},
                      ReferenceCase{"XFD1048576", true, 1048575, 16383},
                      ReferenceCase{"xfd1048576", true, 1048575, 16383},
                      ReferenceCase{"XFE1", false, 0, 0}, ReferenceCase{"A1048577", false, 0, 0},
                      ReferenceCase{"A0", false, 0, 0}, ReferenceCase{"1A", false, 0, 0},
                      ReferenceCase{"A", false, 0, 0}, ReferenceCase{"A1x", false, 0, 0},
                      ReferenceCase{"$A$1", false, 0, 0}, ReferenceCase{"", false, 0, 0}));

}  // namespace
}  // namespace kestrin::sheets
