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

// Open addressing over row numbers: each slot holds the first row of a TIN,
// and the TIN itself is read from the list, so the table is 4 bytes a slot.
class FirstRowTable {
 public:
  explicit FirstRowTable(const PayeeRows& rows) : rows_(rows) {
    std::size_t capacity = 16;
    while (capacity < rows.size() * 2) capacity *= 2;
    slots_.assign(capacity, kNone);
  }

  // The first row holding the TIN of `row`; `row` itself when it is the first.
  std::uint32_t FirstRowOf(std::uint32_t row) {
    const std::string_view tin = rows_.tin(row);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(tin)&mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == kNone) {
        slots_[slot] = row;
        return row;
      }
      if (rows_.tin(slots_[slot]) == tin) return slots_[slot];
    }
  }

 private:
  const PayeeRows& rows_;
  std::vector<std::uint32_t> slots_;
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
    report.Line("Line ", j, " (Name is ", rows.name(j), ") - Identical TIN shows up again on Line ",
                k, " (Name is ", rows.name(k), "). Line ", k, " is removed.");
    removals.push_back(k);
  }
  if (removals.empty()) report.Line("  - No duplicate TINs were found in this list.");
  return 0;
}

}  // namespace kestrin
