/*
 * Converts between spreadsheet serial numbers and calendar days, and reads ISO 8601 dates, times
 * and durations as serials. Both directions go through a count of days since 1970-01-01, shifted
 * by the start of the 1900 or 1904 system. The 1900 system counts a 29 February 1900 that never
 * was, so numbers below 60 are shifted by one day and 60 itself is handled apart. ISO text is read
 * by a cursor that the helpers move past what they accept.
 */
#include "sheets/date_system.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace kestrin::sheets {
namespace {

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back
// (H. Hinnant's civil-day algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, which puts the leap day last. For 1970-01-01 this gives
  // year 1969, era 4, doy 306 and doe 135080, so 4 * 146097 + 135080 - 719468 = 0.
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
  // Takes out the leap days passed so far, so that dividing by 365 gives the year: doe 135080 less
  // 92 plus 3 is 134991, hence year 369 of the era.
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
  // Refusing infinities, NaN and huge values first keeps the cast to an integer defined.
  if (!std::isfinite(serial) || serial < 0 || serial > 1e8) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(std::floor(serial));
  std::int64_t days;
  if (date_1904) {
    days = k1904_01_01 + whole;
  } else {
    // Serial 0, a bare time of day, has no calendar date and is given as day 0 of January 1900.
    if (whole == 0) return CalendarDay{1900, 1, 0};
    if (whole == 60) return CalendarDay{1900, 2, 29};
    // Before the false leap day every number is one day later than its count.
    days = k1899_12_30 + whole + (whole < 60 ? 1 : 0);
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
    // 1900-01-01 lies 2 days after 1899-12-30 and becomes 1, 1900-02-28 goes from 60 to 59, and
    // 1900-03-01 stays 61, leaving 60 free.
    if (serial < 61 && serial >= 1) serial -= 1;
  }
  return serial + day_fraction;
}

namespace {

// Reads ISO 8601 text from the front, one field at a time.
class IsoCursor {
 public:
  explicit IsoCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return text_.empty(); }
  // A failed Take, Fixed or Number leaves the position alone, so a caller can try another form.
  bool Take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  // Exactly `digits` decimal digits.
  bool Fixed(int digits, int* value) {
    if (text_.size() < static_cast<std::size_t>(digits)) return false;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + digits, *value);
    if (error != std::errc() || end != text_.data() + digits) return false;
    text_.remove_prefix(static_cast<std::size_t>(digits));
    return true;
  }
  // An unsigned decimal number, with a fraction when `fraction` allows.
  bool Number(double* value, bool fraction) {
    std::size_t length = 0;
    // Signs and exponents are not taken in. A run with two points, such as 1.2.3, is gathered
    // whole and then refused because from_chars stops at the second.
    while (length < text_.size() &&
           ((text_[length] >= '0' && text_[length] <= '9') || (fraction && text_[length] == '.'))) {
      ++length;
    }
    if (length == 0) return false;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + length, *value);
    if (error != std::errc() || end != text_.data() + length) return false;
    text_.remove_prefix(length);
    return true;
  }

 private:
  std::string_view text_;
};

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "hh:mm[:ss[.fff]]" as a fraction of a day; 24:00 is allowed, as ISO does.
std::optional<double> TimeOfDay(IsoCursor& cursor) {
  int hour = 0, minute = 0;
  double second = 0;
  if (!cursor.Fixed(2, &hour) || !cursor.Take(':') || !cursor.Fixed(2, &minute)) {
    return std::nullopt;
  }
  if (cursor.Take(':') && !cursor.Number(&second, true)) return std::nullopt;
  // A second of 60 is let through for leap seconds. 18:00 gives 64800 / 86400 = 0.75.
  if (hour > 24 || minute > 59 || second >= 61) return std::nullopt;
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

// A zone ("Z", "+01:00") is dropped: spreadsheets hold local times.
bool SkipZone(IsoCursor& cursor) {
  if (cursor.Take('Z')) return cursor.AtEnd();
  if (cursor.Take('+') || cursor.Take('-')) {
    int hours = 0, minutes = 0;
    if (!cursor.Fixed(2, &hours)) return false;
    if (cursor.Take(':') && !cursor.Fixed(2, &minutes)) return false;
  }
  return cursor.AtEnd();
}

// "P[nD][T[nH][nM][nS]]" in days; years and months have no fixed length.
std::optional<double> Duration(IsoCursor& cursor) {
  const bool negative = cursor.Take('-');
  if (!cursor.Take('P')) return std::nullopt;
  double days = 0;
  bool any = false;
  double value = 0;
  // P1DT12H gives 1 + 12 / 24 = 1.5. A number here not followed by D is refused, which is what
  // turns away years and months.
  if (cursor.Number(&value, true)) {
    if (!cursor.Take('D')) return std::nullopt;
    days += value;
    any = true;
  }
  if (cursor.Take('T')) {
    // Hours, minutes and seconds, each at most once and in that order.
    static constexpr std::pair<char, double> kUnits[] = {
        {'H', 24.0}, {'M', 1440.0}, {'S', 86400.0}};
    std::size_t next_unit = 0;
    while (!cursor.AtEnd()) {
      if (!cursor.Number(&value, true)) return std::nullopt;
      // Searching from next_unit enforces the order: after S no unit is left, so PT5S3H is
      // refused.
      std::size_t unit = next_unit;
      while (unit < std::size(kUnits) && !cursor.Take(kUnits[unit].first)) ++unit;
      if (unit == std::size(kUnits)) return std::nullopt;
      days += value / kUnits[unit].second;
      any = true;
      next_unit = unit + 1;
    }
  }
  // P or PT alone names no amount and is refused.
  if (!any || !cursor.AtEnd()) return std::nullopt;
  return negative ? -days : days;
}

}  // namespace

std::optional<double> SerialFromIsoText(std::string_view text, bool date_1904) {
  if (text.empty()) return std::nullopt;
  // The first characters tell the form: P or a minus sign means a duration, a colon in third place
  // a time, anything else a date.
  if (text.front() == 'P' || text.front() == '-') {
    IsoCursor cursor(text);
    return Duration(cursor);
  }
  IsoCursor cursor(text);
  if (text.size() > 2 && text[2] == ':') {
    const auto time = TimeOfDay(cursor);
    if (!time || !SkipZone(cursor)) return std::nullopt;
    return time;
  }
  int year = 0, month = 0, day = 0;
  if (!cursor.Fixed(4, &year) || !cursor.Take('-') || !cursor.Fixed(2, &month) ||
      !cursor.Take('-') || !cursor.Fixed(2, &day)) {
    return std::nullopt;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const bool false_leap_day = !date_1904 && year == 1900 && month == 2 && day == 29;
  if (day > DaysInMonth(year, month) && !false_leap_day) return std::nullopt;
  double fraction = 0;
  if (cursor.Take('T')) {
    const auto time = TimeOfDay(cursor);
    if (!time) return std::nullopt;
    fraction = *time;
  }
  if (!SkipZone(cursor)) return std::nullopt;
  // The day count would take this date for 1 March and give 61, so 1900-02-29T12:00 is answered
  // here as 60.5.
  if (false_leap_day) return 60 + fraction;
  return SerialFromDate(year, month, day, fraction, date_1904);
}

}  // namespace kestrin::sheets
