#include "prepare/row_lists.h"

#include <algorithm>

namespace kestrin {
namespace {

// One stable compaction instead of erasing rows one by one, which would move
// the tail of the list once per removed row.
template <typename List>
void Compact(List& list, const DeleteList& sorted) {
  std::size_t write = sorted.front();
  auto removal = sorted.begin();
  for (std::size_t read = write; read < list.size(); ++read) {
    if (removal != sorted.end() && *removal == read) {
      ++removal;
      continue;
    }
    list[write++] = std::move(list[read]);
  }
  list.resize(write);
}

}  // namespace

void RowLists::Reserve(std::size_t rows) {
  TYPE_LIST.reserve(rows);
  TIN_LIST.reserve(rows);
  NAME_LIST.reserve(rows);
}

void RowLists::Append(std::string type, std::string tin, std::string name) {
  TYPE_LIST.push_back(std::move(type));
  TIN_LIST.push_back(std::move(tin));
  NAME_LIST.push_back(std::move(name));
}

void RemoveRows(RowLists& rows, DeleteList& DELETE_LIST) {
  if (DELETE_LIST.empty()) return;
  std::sort(DELETE_LIST.begin(), DELETE_LIST.end());
  Compact(rows.TYPE_LIST, DELETE_LIST);
  Compact(rows.TIN_LIST, DELETE_LIST);
  Compact(rows.NAME_LIST, DELETE_LIST);
  if (rows.TIN_WAS_NUMBER.size() > DELETE_LIST.front()) Compact(rows.TIN_WAS_NUMBER, DELETE_LIST);
}

}  // namespace kestrin
