#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin {

// What becomes of a TIN as a list holds it before the passes judge it, for
// both kinds of list: a sheet's TIN is cleaned as it is read, a text list's
// by the TIN quality pass, which reports what it sends.

inline constexpr std::size_t kTinDigits = 9;

// The TIN type a TIN's hyphens suggest: "1" for one (an EIN, 12-3456789),
// "2" for two (an SSN, 123-45-6789), "3" otherwise.
std::string TinTypeFromDashes(std::string_view text);

// A sheet cell's TIN as the passes see it: trimmed, its hyphens taken out,
// trimmed again and its spaces taken out (" 123 45 6789 " is 123456789),
// whatever else it holds.
std::string CleanSheetTin(std::string_view cell);

// The nine digits of a text list's TIN typed with hyphens or spaces between
// them (412-55-0198, "412 55 0198"), into `digits`; false for any other TIN,
// which the list sends as it holds it.
bool DigitsOfSeparatedTin(std::string_view tin, std::array<char, kTinDigits>& digits);

}  // namespace kestrin
