#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace kestrin {

// For each row of a list, the first row whose text equals its own, by one
// hash lookup a row: an open-addressing table of row numbers, 4 bytes a
// slot, and each row's 32-bit key beside it, 4 bytes more. Equal texts must
// have equal keys; `same(a, b)` compares the texts of rows a and b, and is
// asked only where keys are equal.
template <typename Same>
class FirstRowTable {
 public:
  FirstRowTable(std::vector<std::uint32_t> keys, Same same)
      : keys_(std::move(keys)), same_(std::move(same)) {
    std::size_t capacity = 16;
    while (capacity < keys_.size() * 2) capacity *= 2;
    slots_.assign(capacity, kNone);
  }

  // The first row, of those asked about so far, holding the text of `row`;
  // `row` itself when it is the first. Rows are asked about in order.
  std::uint32_t FirstRowOf(std::uint32_t row) {
    const std::uint32_t key = keys_[row];
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads the keys, consecutive TINs included.
    std::size_t slot = (std::uint64_t{key} * 0x9E3779B97F4A7C15u) >> 32 & mask;
    for (;; slot = (slot + 1) & mask) {
      const std::uint32_t other = slots_[slot];
      if (other == kNone) {
        slots_[slot] = row;
        return row;
      }
      if (keys_[other] == key && same_(other, row)) return other;
    }
  }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  std::vector<std::uint32_t> keys_;
  Same same_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace kestrin
