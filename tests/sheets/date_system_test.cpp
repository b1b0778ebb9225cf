/*
 * Checks the conversions between serial day numbers and calendar dates: SplitSerialDate from
 * number to day, SerialFromDate back, and SerialFromIsoText from ISO 8601 text. Cases cover both
 * the 1900 and the 1904 date system, where the same number means different days, so a number must
 * be read with the flag it was made with.
 */
#include "sheets/date_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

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

// 45356 and 43894 are the same day: the systems lie 1462 apart, 1460 days for 1900 to 1903, one
// for the counted leap day and one because 1900 starts at 1, not 0. A fraction is the time of day,
// so 45356.99 is still 5 March.
INSTANTIATE_TEST_SUITE_P(
    date_system, SplitDateTest,
    ::testing::Values(DateCase{1, false, 1900, 1, 1}, DateCase{59, false, 1900, 2, 28},
                      // The leap day 1900 never had, which spreadsheets count.
                      DateCase{60, false, 1900, 2, 29}, DateCase{61, false, 1900, 3, 1},
                      DateCase{45356, false, 2024, 3, 5}, DateCase{45356.99, false, 2024, 3, 5},
                      DateCase{2958465, false, 9999, 12, 31}, DateCase{0, true, 1904, 1, 1},
                      DateCase{43894, true, 2024, 3, 5}, DateCase{1.5, true, 1904, 1, 2},
                      // A time alone is day 0 of January 1900, as spreadsheets show it.
                      DateCase{0, false, 1900, 1, 0}, DateCase{0.999, false, 1900, 1, 0},
                      DateCase{10.632, false, 1900, 1, 10}, DateCase{0.5, true, 1904, 1, 1}));

TEST(date_system, numbers_no_day_stands_for_give_none) {
  // 2958466 is one past 31 December 9999. -0.5 would become day 0 if cut toward zero, and NaN
  // makes both "too small" and "too large" comparisons false, so it needs to be caught another
  // way.
  for (double serial : {2958466.0, -1e9, -0.5, -1.0, 1e300, std::numeric_limits<double>::infinity(),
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
  // The round trip above would still pass if both functions were off by the same amount; these
  // fixed numbers rule that out.
  EXPECT_EQ(SerialFromDate(2024, 3, 5, 0, false), 45356);
  EXPECT_EQ(SerialFromDate(1900, 1, 1, 0, false), 1);
}

struct IsoCase {
  const char* text;
  bool date_1904;
  std::optional<double> serial;
};

void PrintTo(const IsoCase& c, std::ostream* out) { *out << c.text; }

class IsoTextTest : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoTextTest, gives_the_serial_number) {
  const auto serial = SerialFromIsoText(GetParam().text, GetParam().date_1904);
  ASSERT_EQ(serial.has_value(), GetParam().serial.has_value());
  if (serial) {
    // Fractions such as 0.5 / 86400 are not exact in binary; 1e-9 of a day is under a tenth of a
    // millisecond.
    EXPECT_NEAR(*serial, *GetParam().serial, 1e-9);
  }
}

// A zone offset is not applied: 06:00:00+02:00 gives 0.25, the clock time as written. P1DT12H30M
// adds up 1 + 0.5 + 30 / 1440. 29 February 1900 is 60 in the 1900 system but refused in the 1904
// one. -PT12H gives -0.5, a length of time that SplitSerialDate does not take as a date.
INSTANTIATE_TEST_SUITE_P(
    date_system, IsoTextTest,
    ::testing::Values(
        IsoCase{"2024-03-05", false, 45356}, IsoCase{"2024-03-05T18:00:00", false, 45356.75},
        IsoCase{"2024-03-05T18:00:00.5Z", false, 45356.75 + 0.5 / 86400},
        IsoCase{"2024-03-05T06:00:00+02:00", false, 45356.25}, IsoCase{"2024-03-05", true, 43894},
        IsoCase{"1900-02-29", false, 60}, IsoCase{"1900-03-01", false, 61},
        IsoCase{"1900-01-01", false, 1}, IsoCase{"10:30:00", false, 0.4375},
        IsoCase{"10:30", false, 0.4375}, IsoCase{"PT24H0M0.000S", false, 1},
        IsoCase{"PT36H", false, 1.5}, IsoCase{"P1DT12H30M", false, 1.5 + 30.0 / 1440},
        IsoCase{"PT0.5S", false, 0.5 / 86400}, IsoCase{"-PT12H", false, -0.5},
        IsoCase{"", false, std::nullopt}, IsoCase{"2024-13-01", false, std::nullopt},
        IsoCase{"2023-02-29", false, std::nullopt}, IsoCase{"1900-02-29", true, std::nullopt},
        IsoCase{"2024-03-05T", false, std::nullopt}, IsoCase{"2024-3-5", false, std::nullopt},
        IsoCase{"10:61:00", false, std::nullopt}, IsoCase{"P1Y", false, std::nullopt},
        IsoCase{"PT", false, std::nullopt}, IsoCase{"P", false, std::nullopt},
        IsoCase{"PT5X", false, std::nullopt}, IsoCase{"yesterday", false, std::nullopt},
        IsoCase{"2024-03-05 junk", false, std::nullopt}));

}  // namespace
}  // namespace kestrin::sheets
