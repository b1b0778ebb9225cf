#include "duplicate_tin_pass.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

void RunDuplicateTinPass(Report& report, const RowLists& rows, DeleteList& DELETE_LIST) {
  const std::size_t count = rows.size();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Each first occurrence heads a chain of its later occurrences in ascending
  // order: one hash lookup per row instead of comparing every pair.
  std::unordered_map<std::string_view, std::size_t> first_row;
  first_row.reserve(count);
  std::vector<std::size_t> next(count, kNone);
  std::vector<std::size_t> chain_tail(count, kNone);
  std::vector<bool> is_later(count, false);

  for (std::size_t k = 0; k < count; ++k) {
    const auto [entry, inserted] = first_row.try_emplace(rows.TIN_LIST[k], k);
    if (inserted) continue;
    const std::size_t first = entry->second;
    const std::size_t tail = chain_tail[first] == kNone ? first : chain_tail[first];
    next[tail] = k;
    chain_tail[first] = k;
    is_later[k] = true;
  }

  for (std::size_t j = 0; j < count; ++j) {
    if (is_later[j]) continue;
    for (std::size_t k = next[j]; k != kNone; k = next[k]) {
      report.Line("Line ", j, " (Name is ", rows.NAME_LIST[j], ") - Identical TIN shows up again on Line ",
                  k, " (Name is ", rows.NAME_LIST[k], "). Line ", k, " is removed.");
      DELETE_LIST.push_back(k);
    }
  }

  if (DELETE_LIST.empty()) report.Line("  - No duplicate TINs were found in this list.");
}

}  // namespace kestrin
