#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrin {

// Copies `text` to `to` and returns the byte after it. The short texts of a
// row (a type, a TIN, most names), which a million-row list copies millions
// of, take two moves of their first and last bytes, which overlap, instead
// of a call to memcpy; nothing outside the text is read or written.
[[gnu::always_inline]] inline char* PutText(char* to, std::string_view text) {
  const char* from = text.data();
  const std::size_t size = text.size();
  const auto move_ends = [&](auto word) {
    constexpr std::size_t kWidth = sizeof word;
    std::memcpy(&word, from, kWidth);
    std::memcpy(to, &word, kWidth);
    std::memcpy(&word, from + size - kWidth, kWidth);
    std::memcpy(to + size - kWidth, &word, kWidth);
  };
  struct Sixteen {
    std::uint64_t low, high;
  };
  if (size >= 8 && size <= 16) {
    move_ends(std::uint64_t{});
  } else if (size > 16 && size <= 32) {
    move_ends(Sixteen{});
  } else if (size >= 4 && size < 8) {
    move_ends(std::uint32_t{});
  } else if (size > 0 && size < 4) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  } else if (size > 32) {
    std::memcpy(to, from, size);
  }
  return to + size;
}

}  // namespace kestrin
