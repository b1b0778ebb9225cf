/*
 * Trims ASCII white space and writes counts and sizes for people to read. The trimmed views point
 * into the caller's text and last only as long as it does.
 */
#include "common/text/text.h"

#include <algorithm>

namespace kestrin {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  // Most texts have nothing to trim.
  if (text.empty() || (!IsWhiteSpace(text.front()) && !IsWhiteSpace(text.back()))) return text;
  return TrimRight(
      text.substr(std::find_if_not(text.begin(), text.end(), IsWhiteSpace) - text.begin()));
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

void TrimInPlace(std::string& text) {
  text.resize(TrimRight(text).size());
  text.erase(0, static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsWhiteSpace) -
                                         text.begin()));
}

void RemoveAll(std::string& text, char c) {
  text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

std::string GroupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  // Goes from right to left, so an insertion never shifts a place still to come: 1234567 becomes
  // 1234,567 at i = 7, then 1,234,567 at i = 4.
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

std::string ByteSize(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20, kGiB = std::uint64_t{1} << 30;
  // Only exact multiples get a unit: 1.5 GiB reads "1536 MiB", and 0 fails both lower bounds.
  if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return GroupedCount(static_cast<std::size_t>(bytes)) + " bytes";
}

}  // namespace kestrin
