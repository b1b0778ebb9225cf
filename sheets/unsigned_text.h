#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

namespace kestrin::sheets {

// True when the whole text is a decimal number that fits, then in `value`.
inline bool ParseUnsigned(std::string_view text, std::uint32_t* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace kestrin::sheets
