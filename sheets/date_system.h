#pragma once

#include <optional>

namespace kestrin::sheets {

struct CalendarDay {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// The day a cell's number stands for. In the 1900 system 1 is 1 January 1900
// and 60 the 29 February 1900 that spreadsheets have always counted; in the
// 1904 system 0 is 1 January 1904. The time of day is dropped. None for a
// number outside the years 1 to 9999.
std::optional<CalendarDay> SplitSerialDate(double serial, bool date_1904);

// The number that stands for a day (and a time as a fraction of it).
double SerialFromDate(int year, int month, int day, double day_fraction, bool date_1904);

}  // namespace kestrin::sheets
