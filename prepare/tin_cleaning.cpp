/*
 * Reduces a TIN's text to a type or to bare digits by counting or dropping hyphens and spaces,
 * with no state shared between the functions.
 */
#include "prepare/tin_cleaning.h"

#include <algorithm>

#include "common/text/text.h"

namespace kestrin {

std::string TinTypeFromDashes(std::string_view text) {
  const auto dashes = std::count(text.begin(), text.end(), '-');  // trimming keeps every "-"
  if (dashes == 1) return "1";
  if (dashes == 2) return "2";
  return "3";
}

std::string CleanSheetTin(std::string_view cell) {
  std::string tin(Trim(cell));
  RemoveAll(tin, '-');
  // Taking out an outer hyphen can leave whitespace at an end that the first trim could not reach.
  tin = std::string(Trim(tin));
  RemoveAll(tin, ' ');
  return tin;
}

bool DigitsOfSeparatedTin(std::string_view tin, std::array<char, kTinDigits>& digits) {
  std::size_t count = 0;
  bool separated = false;
  for (const char c : tin) {
    if (c == '-' || c == ' ') {
      separated = true;
    } else if (c >= '0' && c <= '9' && count < kTinDigits) {
      digits[count++] = c;
    } else {
      return false;  // not a digit, or a tenth one
    }
  }
  // On false, `digits` may already be partly overwritten.
  return separated && count == kTinDigits;
}

}  // namespace kestrin
