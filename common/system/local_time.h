#pragma once

#include <ctime>
#include <string>

namespace kestrin {

// `when` broken down in the machine's time zone, safely from any thread
// (localtime_r, or localtime_s on Windows).
std::tm LocalTime(std::time_t when);

// `when` as the machine's clock showed it, with its offset from UTC so that
// the text says one instant wherever it is read: "2024-03-07 14:05:09
// UTC+01:00".
std::string LocalTimeText(std::time_t when);

}  // namespace kestrin
