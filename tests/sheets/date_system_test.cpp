#include "sheets/date_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrin::sheets {
namespace {

struct DateCase {
  double serial;
  bool date_1904;
  int year, month, day;
};

void PrintTo(const DateCase& c, std::ostream* out) {
  *out << c.serial << (c.date_1904 ? " (1904)" : " (1900)");
}

class SplitDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(SplitDateTest, gives_the_day_spreadsheets_show) {
  const DateCase& c = GetParam();
  const auto day = SplitSerialDate(c.serial, c.date_1904);
  ASSERT_TRUE(day.has_value());
  EXPECT_EQ(day->year, c.year);
  EXPECT_EQ(day->month, c.month);
  EXPECT_EQ(day->day, c.day);
}

INSTANTIATE_TEST_SUITE_P(
    date_system, SplitDateTest,
    ::testing::Values(DateCase{1, false, 1900, 1, 1}, DateCase{59, false, 1900, 2, 28},
                      // The leap day 1900 never had, which spreadsheets count.
                      DateCase{60, false, 1900, 2, 29}, DateCase{61, false, 1900, 3, 1},
                      DateCase{45356, false, 2024, 3, 5}, DateCase{45356.99, false, 2024, 3, 5},
                      DateCase{2958465, false, 9999, 12, 31}, DateCase{0, true, 1904, 1, 1},
                      DateCase{43894, true, 2024, 3, 5}, DateCase{1.5, true, 1904, 1, 2}));

TEST(date_system, numbers_no_day_stands_for_give_none) {
  for (double serial : {2958466.0, -1e9, 1e300, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(SplitSerialDate(serial, false).has_value()) << serial;
  }
}

TEST(date_system, serial_from_date_returns_what_split_reads) {
  for (bool date_1904 : {false, true}) {
    for (int year : {1904, 1950, 2000, 2024, 2099}) {
      const double serial = SerialFromDate(year, 3, 5, 0.25, date_1904);
      const auto day = SplitSerialDate(serial, date_1904);
      ASSERT_TRUE(day.has_value());
      EXPECT_EQ(day->year, year);
      EXPECT_EQ(day->month, 3);
      EXPECT_EQ(day->day, 5);
    }
  }
  EXPECT_EQ(SerialFromDate(2024, 3, 5, 0, false), 45356);
  EXPECT_EQ(SerialFromDate(1900, 1, 1, 0, false), 1);
}

}  // namespace
}  // namespace kestrin::sheets
