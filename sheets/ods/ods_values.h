#pragma once

#include <cstdint>

namespace kestrin::sheets {

// The values of an .ods cell's attributes, as OpenDocument writes them.

// A repeat count (number-rows-repeated, number-columns-repeated): at least 1;
// a count past the largest sheet's rows (kMaxOdsRows) is one more than those.
std::uint32_t ParseRepeat(const char* text);

// A float value, "1.5" or "-2E3"; false when there is none such.
bool ParseNumber(const char* text, double* value);

// "2024-03-05" or "2024-03-05T18:30:00[.fff]": the serial of that day and time.
bool ParseDateValue(const char* text, double* serial);

// An ISO 8601 duration such as "PT18H30M00S" or "-P1DT2H": in days.
bool ParseTimeValue(const char* text, double* days);

}  // namespace kestrin::sheets
