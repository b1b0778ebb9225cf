#include "sheets/date_system.h"

#include <cmath>
#include <cstdint>

namespace kestrin::sheets {
namespace {

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back
// (H. Hinnant's civil-day algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CalendarDay CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return CalendarDay{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

const std::int64_t k1899_12_30 = DaysFromCivil(1899, 12, 30);
const std::int64_t k1904_01_01 = DaysFromCivil(1904, 1, 1);
const std::int64_t kYear1 = DaysFromCivil(1, 1, 1);
const std::int64_t kYear9999End = DaysFromCivil(9999, 12, 31);

}  // namespace

std::optional<CalendarDay> SplitSerialDate(double serial, bool date_1904) {
  if (!std::isfinite(serial) || std::fabs(serial) > 1e8) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(std::floor(serial));
  std::int64_t days;
  if (date_1904) {
    days = k1904_01_01 + whole;
  } else {
    if (whole == 60) return CalendarDay{1900, 2, 29};
    // Before the false leap day every number is one day later than its count.
    days = k1899_12_30 + whole + (whole < 60 && whole >= 0 ? 1 : 0);
  }
  if (days < kYear1 || days > kYear9999End) return std::nullopt;
  return CivilFromDays(days);
}

double SerialFromDate(int year, int month, int day, double day_fraction, bool date_1904) {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  double serial;
  if (date_1904) {
    serial = static_cast<double>(days - k1904_01_01);
  } else {
    serial = static_cast<double>(days - k1899_12_30);
    if (serial < 61 && serial >= 1) serial -= 1;
  }
  return serial + day_fraction;
}

}  // namespace kestrin::sheets
