#include "prepare/duplicate_tin_pass.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// A TIN as 32 bits: the number of nine digits (what the TIN quality pass
// leaves), else a hash. Equal TINs have equal keys, so the table compares
// texts only where keys are equal: nearly always a true repeat.
std::uint32_t KeyOf(std::string_view tin) {
  std::uint32_t value = 0;
  bool digits = tin.size() == 9;
  for (const char c : tin) {
    digits = digits && c >= '0' && c <= '9';
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (digits) return value;
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(tin));
}

// Open addressing over row numbers: each slot holds the first row of a TIN,
// 4 bytes, and each row's key is kept beside the table, 4 bytes more.
class FirstRowTable {
 public:
  explicit FirstRowTable(const PayeeRows& rows) : rows_(rows) {
    std::size_t capacity = 16;
    while (capacity < rows.size() * 2) capacity *= 2;
    slots_.assign(capacity, kNone);
    keys_.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) keys_.push_back(KeyOf(rows.tin(i)));
  }

  // The first row holding the TIN of `row`; `row` itself when it is the first.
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
      if (keys_[other] == key && rows_.tin(other) == rows_.tin(row)) return other;
    }
  }

 private:
  const PayeeRows& rows_;
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> keys_;
};

}  // namespace

std::size_t RunDuplicateTinPass(Report& report, PayeeRows& rows, RowQueue& removals) {
  // One hash lookup per row instead of comparing every pair: each later
  // occurrence is noted with its first, and the pairs sorted put the lines
  // in the order of the first occurrences, then of the later ones.
  FirstRowTable first_rows(rows);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;  // first row, later row
  for (std::uint32_t k = 0; k < rows.size(); ++k) {
    const std::uint32_t first = first_rows.FirstRowOf(k);
    if (first != k) repeats.emplace_back(first, k);
  }
  std::sort(repeats.begin(), repeats.end());

  for (const auto& [j, k] : repeats) {
    const std::uint32_t later = rows.line(k);
    report.Line("Line ", rows.line(j), " (Name is ", rows.name(j),
                ") - Identical TIN shows up again on Line ", later, " (Name is ", rows.name(k),
                "). Line ", later, " is removed.");
    removals.push_back(k);
  }
  if (removals.empty()) report.Line("  - No duplicate TINs were found in this list.");
  return 0;
}

}  // namespace kestrin
