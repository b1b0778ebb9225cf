#pragma once

#include <optional>
#include <string_view>

namespace kestrin::sheets {

struct CalendarDay {
  int year;
  int month;  // 1 to 12
  int day;    // 0 to 31: a time of day alone is day 0 of January 1900
};

// The day a cell's number stands for, as spreadsheets show it. In the 1900
// system 1 is 1 January 1900, 60 the 29 February 1900 that spreadsheets have
// always counted, and a number below 1 (a time alone) the day 0 of January
// 1900; in the 1904 system 0 is 1 January 1904. The time of day is dropped,
// whole days are kept. None for a negative number or one past the year 9999.
std::optional<CalendarDay> SplitSerialDate(double serial, bool date_1904);

// The number that stands for a day (and a time as a fraction of it).
double SerialFromDate(int year, int month, int day, double day_fraction, bool date_1904);

// The number an ISO 8601 text stands for: a date ("2024-03-05"), a date and
// time ("2024-03-05T10:30:00Z"), a time alone ("10:30:00", a fraction of a
// day) or a duration ("PT24H0M0.000S", "P1DT2H"). None for anything else.
std::optional<double> SerialFromIsoText(std::string_view text, bool date_1904);

}  // namespace kestrin::sheets
