#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kestrin {

// A row of a list and the 32-bit key of its text. Made without a value,
// so that room for a million of them is not filled before it is written.
struct KeyedRow {
  KeyedRow() {}  // NOLINT: left unset on purpose
  KeyedRow(std::uint32_t key_of_row, std::uint32_t row_number) : key(key_of_row), row(row_number) {}
  std::uint32_t key;
  std::uint32_t row;
};

// While one lives on a thread, the sorts on that thread keep their room (the
// keys' and their scratch's) for the next one instead of freeing it: the
// passes of one run sort the rows twice, and memory new to the process costs
// the kernel's first touch of every page again.
class KeptSortRoom {
 public:
  KeptSortRoom();
  ~KeptSortRoom();
  KeptSortRoom(const KeptSortRoom&) = delete;
  KeptSortRoom& operator=(const KeptSortRoom&) = delete;

  struct Room;

 private:
  std::unique_ptr<Room> room_;
  Room* outer_;  // the one that was kept before, kept again once this one ends
};

// Room for `count` keys, empty: the kept room when there is enough of it.
std::vector<KeyedRow> KeyRoom(std::size_t count);

// Sorts `rows` by key, rows of equal keys staying in the order they came:
// three passes over the rows, one for each third of the key's bits, each
// reading them in order and writing them to 2,048 places in order, so a
// million rows cost a few sequential sweeps of memory instead of a million
// looks at random.
// `scratch` is room the sort works in.
void SortByKey(std::vector<KeyedRow>& rows, std::vector<KeyedRow>& scratch);

// Gives `room` back to be kept (see KeptSortRoom), or frees it when none is.
void KeepRoom(std::vector<KeyedRow>&& room);

// Calls `visit(rows_of_text)` once for each distinct text of a list, with the
// rows that hold it in list order (the first is the text's first row), given
// each row's key (`keys[i].row` is i) and `same(a, b)`, which compares the
// texts of rows a and b. Equal texts must have equal keys; `same` is asked
// only where keys are equal, nearly always of rows with the same text. The
// texts are visited in the order of their keys, not of their rows.
template <typename Same, typename Visit>
void ForEachText(std::vector<KeyedRow> keys, Same&& same, Visit&& visit) {
  {
    std::vector<KeyedRow> scratch = KeyRoom(keys.size());
    SortByKey(keys, scratch);
    KeepRoom(std::move(scratch));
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
  KeepRoom(std::move(keys));
}

// Which of the keyed rows `keys` (a list's, `keys[i].row` is i) may share
// their text with another row: a table of a bit for each of a few places a
// row is told, which for a million rows stays in the cache, marks the places
// two rows' keys both fall on, and the rows of those places (a text's every
// row among them, since equal texts have equal keys) are kept in order, the
// others dropped. About one row in eight is kept of a list whose texts are
// all different.
void KeepMaybeRepeated(std::vector<KeyedRow>& keys);

// Like ForEachText, but only for the texts on more than one row, of a list
// of `count` rows whose row i's text has the key `key_of(i)`: only the rows
// KeepMaybeRepeated keeps are sorted.
template <typename KeyOf, typename Same, typename Visit>
void ForEachRepeatedText(std::uint32_t count, KeyOf&& key_of, Same&& same, Visit&& visit) {
  std::vector<KeyedRow> keys = KeyRoom(count);
  for (std::uint32_t i = 0; i < count; ++i) keys.emplace_back(key_of(i), i);
  KeepMaybeRepeated(keys);
  ForEachText(std::move(keys), same, [&visit](std::span<const std::uint32_t> rows_of_text) {
    if (rows_of_text.size() > 1) visit(rows_of_text);
  });
}

}  // namespace kestrin
