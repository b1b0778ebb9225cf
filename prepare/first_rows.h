#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kestrin {

// A row of a list and the 32-bit key of its text.
struct KeyedRow {
  std::uint32_t key;
  std::uint32_t row;
};

// Sorts `rows` by key, rows of equal keys staying in the order they came:
// three passes over the rows, one for each third of the key's bits, each
// reading them in order and writing them to 2,048 places in order, so a
// million rows cost a few sequential sweeps of memory instead of a million
// looks at random.
// `scratch` is room the sort works in.
void SortByKey(std::vector<KeyedRow>& rows, std::vector<KeyedRow>& scratch);

// Calls `visit(rows_of_text)` once for each distinct text of a list, with the
// rows that hold it in list order (the first is the text's first row), given
// each row's key (`keys[i].row` is i) and `same(a, b)`, which compares the
// texts of rows a and b. Equal texts must have equal keys; `same` is asked
// only where keys are equal, nearly always of rows with the same text. The
// texts are visited in the order of their keys, not of their rows.
template <typename Same, typename Visit>
void ForEachText(std::vector<KeyedRow> keys, Same&& same, Visit&& visit) {
  {
    std::vector<KeyedRow> scratch;
    SortByKey(keys, scratch);
  }
  std::vector<std::uint32_t> run, texts, rest;  // of one key: its rows, one text's, the others'
  for (std::size_t begin = 0; begin < keys.size();) {
    std::size_t end = begin + 1;
    while (end < keys.size() && keys[end].key == keys[begin].key) ++end;
    if (end - begin == 1) {  // a key of one row: most keys
      const std::uint32_t row = keys[begin].row;
      visit(std::span<const std::uint32_t>(&row, 1));
      begin = end;
      continue;
    }
    run.clear();
    for (std::size_t k = begin; k < end; ++k) run.push_back(keys[k].row);
    // The rows of the first text left, then those of the next: keys of
    // different texts are rare, so this is nearly always one round.
    while (!run.empty()) {
      texts.clear();
      rest.clear();
      texts.push_back(run.front());
      for (std::size_t k = 1; k < run.size(); ++k) {
        (same(run.front(), run[k]) ? texts : rest).push_back(run[k]);
      }
      visit(std::span<const std::uint32_t>(texts));
      run.swap(rest);
    }
    begin = end;
  }
}

}  // namespace kestrin
