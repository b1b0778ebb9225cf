/*
 * Turns the attribute texts of .ods cells into numbers: repeat counts, floats, and dates and
 * durations as days. The parsers take null-terminated text and do not throw on bad input: a repeat
 * falls back to 1, while the others return false and leave it to the caller to make an error of
 * it.
 */
#include "sheets/ods/ods_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "sheets/date_system.h"
#include "sheets/sheet.h"

namespace kestrin::sheets {
namespace {

// Reads `digits` decimal digits at `*p`.
bool ReadDigits(const char*& p, int digits, int* value) {
  *value = 0;
  for (int i = 0; i < digits; ++i, ++p) {
    // The terminating null is no digit, so a text that is too short fails here before the pointer
    // can pass its end.
    if (*p < '0' || *p > '9') return false;
    *value = *value * 10 + (*p - '0');
  }
  return true;
}

}  // namespace

std::uint32_t ParseRepeat(const char* text) {
  // One past the largest sheet's rows: a repeat as far is past any sheet's
  // end, which the reader then tells.
  constexpr std::uint32_t kPastAnySheet = kMaxOdsRows + 1;
  std::uint64_t value = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error == std::errc::result_out_of_range) return kPastAnySheet;
  // Empty, signed, zero or partly numeric text such as "3x" counts as 1, so the row or cell still
  // takes its place.
  if (error != std::errc() || stop != end || value == 0) return 1;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, kPastAnySheet));
}

bool ParseNumber(const char* text, double* value) {
  const char* end = text + std::strlen(text);
  while (text < end && *text == ' ') ++text;
  // std::from_chars accepts no leading plus sign, so it is stepped over here.
  if (text < end && *text == '+') ++text;
  const auto [stop, error] = std::from_chars(text, end, *value);
  // The whole text must be the number, and the "inf" and "nan" that from_chars reads are turned
  // down.
  return error == std::errc() && stop == end && std::isfinite(*value);
}

bool ParseDateValue(const char* text, double* serial) {
  const char* p = text;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The tests run left to right and stop at the first mismatch, which keeps the reads inside the
  // text.
  if (!ReadDigits(p, 4, &year) || *p++ != '-' || !ReadDigits(p, 2, &month) || *p++ != '-' ||
      !ReadDigits(p, 2, &day)) {
    return false;
  }
  double fraction = 0;
  if (*p == 'T') {
    ++p;
    if (!ReadDigits(p, 2, &hour) || *p++ != ':' || !ReadDigits(p, 2, &minute) || *p++ != ':' ||
        !ReadDigits(p, 2, &second)) {
      return false;
    }
    if (*p == '.') {
      double scale = 0.1;
      // Each digit weighs a tenth of the one before: ".25" gives 2 * 0.1 + 5 * 0.01 = 0.25
      // seconds.
      for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10) fraction += (*p - '0') * scale;
    }
  }
  // Second 60 is let through for leap seconds.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60) {
    return false;
  }
  *serial = SerialFromDate(year, month, day,
                           (hour * 3600 + minute * 60 + second + fraction) / 86400, false);
  return true;
}

bool ParseTimeValue(const char* text, double* days) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (*p++ != 'P') return false;
  double total = 0;
  bool in_time = false;
  bool any = false;
  while (*p != 0) {
    // Only the first T switches to the time units; a second one holds no digits and fails as an
    // amount below.
    if (*p == 'T' && !in_time) {
      in_time = true;
      ++p;
      continue;
    }
    const char* end = p;
    while ((*end >= '0' && *end <= '9') || *end == '.') ++end;
    double amount = 0;
    const auto [stop, error] = std::from_chars(p, end, amount);
    // Refuses a unit without an amount, as in "PTH", and an amount with two points, as in "1.5.2".
    if (error != std::errc() || stop != end || end == p) return false;
    switch (*end) {
      case 'D':
        if (in_time) return false;
        total += amount;
        break;
      case 'H':
        if (!in_time) return false;
        // "PT18H30M00S" adds 18 / 24 = 0.75 and 30 / 1440 = 0.0208, about 0.7708 days.
        total += amount / 24;
        break;
      case 'M':
        if (!in_time) return false;  // months have no fixed length
        total += amount / 1440;
        break;
      case 'S':
        if (!in_time) return false;
        total += amount / 86400;
        break;
      default:
        return false;
    }
    any = true;
    p = end + 1;
  }
  // A bare "P" or "PT" names no amount and is no duration.
  if (!any || !std::isfinite(total)) return false;
  *days = negative ? -total : total;
  return true;
}

}  // namespace kestrin::sheets
