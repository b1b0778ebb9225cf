/*
 * Reads the clock as a local calendar date and formats a date as fixed-width text.
 */
#include "prepare/today.h"

#include <ctime>

#include "common/system/local_time.h"

namespace kestrin {
namespace {

void AppendTwoDigits(std::string& out, int value) {
  // The % 10 keeps the tens to one character: 107 gives "07".
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

CalendarDate LocalToday() {
  const std::tm local = LocalTime(std::time(nullptr));
  // std::tm counts years from 1900 and months from 0.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string GetTodayText(const CalendarDate& today) {
  std::string text;
  AppendTwoDigits(text, today.month);
  text += '/';
  AppendTwoDigits(text, today.day);
  text += '/';
  AppendTwoDigits(text, today.year % 100);
  return text;
}

}  // namespace kestrin
