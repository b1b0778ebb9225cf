/*
 * Trims, replaces and removes bytes of text; the trims share IsWhiteSpace, and those that return a
 * view copy nothing, so the result lasts only as long as the caller's text.
 */
#include "text.h"

#include <algorithm>

namespace kestrin {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  // When all of the text is white space, substr starts at its size, which gives an empty view and
  // does not throw.
  return TrimRight(text.substr(std::find_if_not(text.begin(), text.end(), IsWhiteSpace) - text.begin()));
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

void TrimInPlace(std::string& text) {
  text.resize(TrimRight(text).size());
  text.erase(0, static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsWhiteSpace) - text.begin()));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t found = text.find(from);
  if (found == std::string::npos) return;
  std::string result;
  result.reserve(text.size());
  std::size_t copied = 0;
  while (found != std::string::npos) {
    result.append(text, copied, found - copied);
    result += to;
    // The search goes on behind the match, so "aaa" with "aa" replaced by "b" gives "ba".
    copied = found + from.size();
    found = text.find(from, copied);
  }
  result.append(text, copied, std::string::npos);
  text = std::move(result);
}

void RemoveAll(std::string& text, char c) {
  text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

}  // namespace kestrin
