#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "common/input_limits.h"

namespace kestrin {

// Asks the processor to bring `address` into its cache ahead of a look at
// it: a pass over a million rows that looks at a table at random waits on
// memory far more than it computes.
inline void Prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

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
    // The slot of a row further on is fetched while this one is looked at.
    if (row + kAhead < keys_.size()) Prefetch(&slots_[SlotOf(keys_[row + kAhead])]);
    const std::uint32_t key = keys_[row];
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = TagOf(key);
    for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
      const std::uint32_t held = slots_[slot];
      if (held == kNone) {
        slots_[slot] = tag | row;
        return row;
      }
      // Most rows of other keys differ in the tag: their keys and texts,
      // elsewhere in memory, need no look.
      if ((held & kTagMask) != tag) continue;
      const std::uint32_t other = held & kRowMask;
      if (keys_[other] == key && same_(other, row)) return other;
    }
  }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  // A slot holds the row in its low 24 bits and 8 bits of its key above.
  static constexpr int kRowBits = 24;
  static constexpr std::uint32_t kRowMask = (std::uint32_t{1} << kRowBits) - 1;
  static constexpr std::uint32_t kTagMask = ~kRowMask;
  static_assert(kMaxListRows < kRowMask, "a row number fits a slot, below kNone's");
  static constexpr std::uint32_t kAhead = 16;

  std::size_t SlotOf(std::uint32_t key) const {
    // Fibonacci hashing spreads the keys, consecutive TINs included.
    return (std::uint64_t{key} * 0x9E3779B97F4A7C15u) >> 32 & (slots_.size() - 1);
  }
  // Bits of the key the slot's number does not depend on (its lowest).
  static std::uint32_t TagOf(std::uint32_t key) { return key << kRowBits; }

  std::vector<std::uint32_t> keys_;
  Same same_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace kestrin
