#pragma once

#include <functional>
#include <string>

namespace kestrin {

struct CalendarDate {
  int year;   // e.g. 2024
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// Where the run learns today's date; tests fix it.
using Clock = std::function<CalendarDate()>;

// Today's date in the local time zone.
CalendarDate LocalToday();

// "MM/DD/YY": the 7th of March 2024 is "03/07/24".
std::string GetTodayText(const CalendarDate& today);

}  // namespace kestrin
