#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrin {

// A vector rather than a deque: rows are appended at the end and removed by
// compaction, and a vector keeps both cheap.
using RowList = std::vector<std::string>;

// The payee rows as three lists kept parallel by position: row i is
// (TYPE_LIST[i], TIN_LIST[i], NAME_LIST[i]). Loaders append to all three in
// step; rows leave only through RemoveRows.
struct RowLists {
  RowList TYPE_LIST;
  RowList TIN_LIST;
  RowList NAME_LIST;
  // True where a spreadsheet's TIN cell was a number, whose leading zeros the
  // spreadsheet may have dropped; empty, or shorter than the lists, when the
  // rows came from elsewhere.
  std::vector<bool> TIN_WAS_NUMBER;

  bool TinWasNumber(std::size_t i) const { return i < TIN_WAS_NUMBER.size() && TIN_WAS_NUMBER[i]; }

  std::size_t size() const { return TIN_LIST.size(); }
  void Append(std::string type, std::string tin, std::string name);
  void Reserve(std::size_t rows);
};

// Positions (zero-based) the running pass has queued for removal; each
// position at most once.
using DeleteList = std::vector<std::size_t>;

// Sorts DELETE_LIST and removes those rows from all three lists (and from
// TIN_WAS_NUMBER), keeping the order of the rest. The caller empties DELETE_LIST afterwards.
void RemoveRows(RowLists& rows, DeleteList& DELETE_LIST);

}  // namespace kestrin
