#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kestrin {

// A TIN as 64 bits for hash tables: the number of nine digits (what every
// TIN sent is), else a hash of its text. Equal TINs have equal keys.
inline std::uint64_t TinKey(std::string_view tin) {
  std::uint64_t value = 0;
  bool digits = tin.size() == 9;
  for (const char c : tin) {
    digits = digits && c >= '0' && c <= '9';
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return digits ? value : std::hash<std::string_view>{}(tin);
}

}  // namespace kestrin
