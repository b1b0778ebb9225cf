#pragma once

#include <ctime>

namespace kestrin {

// `when` broken down in the machine's time zone, safely from any thread
// (localtime_r, or localtime_s on Windows).
std::tm LocalTime(std::time_t when);

}  // namespace kestrin
