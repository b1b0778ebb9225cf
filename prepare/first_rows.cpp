#include "prepare/first_rows.h"

namespace kestrin {

void SortByKey(std::vector<KeyedRow>& rows, std::vector<KeyedRow>& scratch) {
  constexpr int kPasses = 4;
  // Each pass's counts, from one look at every key.
  std::array<std::array<std::size_t, 256>, kPasses> counts{};
  for (const KeyedRow& keyed : rows) {
    for (int pass = 0; pass < kPasses; ++pass) ++counts[pass][keyed.key >> (8 * pass) & 0xFF];
  }
  scratch.resize(rows.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::array<std::size_t, 256>& places = counts[pass];
    // A byte that all keys share orders nothing.
    bool shared = false;
    for (const std::size_t count : places) shared = shared || count == rows.size();
    if (shared) continue;
    std::size_t next = 0;
    for (std::size_t& place : places) next += std::exchange(place, next);
    for (const KeyedRow& keyed : rows) scratch[places[keyed.key >> (8 * pass) & 0xFF]++] = keyed;
    rows.swap(scratch);
  }
}

}  // namespace kestrin
