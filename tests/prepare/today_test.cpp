/*
 * Checks that GetTodayText writes a date as MM/DD/YY and that LocalToday gives plausible numbers.
 */
#include "prepare/today.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(today_text, two_digit_month_day_and_year) {
  EXPECT_EQ(GetTodayText({2024, 3, 7}), "03/07/24");
  EXPECT_EQ(GetTodayText({2026, 12, 31}), "12/31/26");
  EXPECT_EQ(GetTodayText({2000, 1, 1}), "01/01/00");
  // Only the last two digits of the year stay, zero included: 2109 gives "09".
  EXPECT_EQ(GetTodayText({2109, 10, 10}), "10/10/09");
}

// The clock decides the date, so only ranges can be checked.
TEST(today_text, local_today_is_a_real_date) {
  const CalendarDate today = LocalToday();
  EXPECT_GE(today.year, 2024);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_GE(today.day, 1);
  EXPECT_LE(today.day, 31);
}

}  // namespace
}  // namespace kestrin
