#include "prepare/duplicate_tin_pass.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrin {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// Open addressing over row numbers: each slot holds the first row of a TIN,
// and the TIN itself is read from the list, so the table is 4 bytes a slot.
class FirstRowTable {
 public:
  explicit FirstRowTable(const RowList& tins) : tins_(tins) {
    std::size_t capacity = 16;
    while (capacity < tins.size() * 2) capacity *= 2;
    slots_.assign(capacity, kNone);
  }

  // The first row holding the TIN of `row`; `row` itself when it is the first.
  std::uint32_t FirstRowOf(std::uint32_t row) {
    const std::string_view tin = tins_[row];
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(tin)&mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == kNone) {
        slots_[slot] = row;
        return row;
      }
      if (tins_[slots_[slot]] == tin) return slots_[slot];
    }
  }

 private:
  const RowList& tins_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace

void RunDuplicateTinPass(Report& report, const RowLists& rows, DeleteList& DELETE_LIST) {
  const auto count = static_cast<std::uint32_t>(rows.size());

  // Each first occurrence heads a chain of its later occurrences in ascending
  // order: one hash lookup per row instead of comparing every pair.
  FirstRowTable first_rows(rows.TIN_LIST);
  std::vector<std::uint32_t> next(count, kNone);
  std::vector<std::uint32_t> chain_tail(count, kNone);
  std::vector<bool> is_later(count, false);

  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t first = first_rows.FirstRowOf(k);
    if (first == k) continue;
    const std::uint32_t tail = chain_tail[first] == kNone ? first : chain_tail[first];
    next[tail] = k;
    chain_tail[first] = k;
    is_later[k] = true;
  }

  for (std::uint32_t j = 0; j < count; ++j) {
    if (is_later[j]) continue;
    for (std::uint32_t k = next[j]; k != kNone; k = next[k]) {
      report.Line("Line ", j, " (Name is ", rows.NAME_LIST[j],
                  ") - Identical TIN shows up again on Line ", k, " (Name is ", rows.NAME_LIST[k],
                  "). Line ", k, " is removed.");
      DELETE_LIST.push_back(k);
    }
  }

  if (DELETE_LIST.empty()) report.Line("  - No duplicate TINs were found in this list.");
}

}  // namespace kestrin
