#include "prepare/row_lists.h"

#include <algorithm>
#include <cstring>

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

RowList::RowList(std::initializer_list<std::string_view> texts) {
  for (const std::string_view text : texts) push_back(text);
}

std::string_view RowList::LongText(const char* at) {
  std::uint64_t length;
  std::memcpy(&length, at, sizeof length);
  return {at + sizeof length, static_cast<std::size_t>(length)};
}

RowList::Span RowList::Store(std::string_view text) {
  const Span span = MakeSpan(bytes_.size(), std::min<std::size_t>(text.size(), kLongText));
  if (text.size() >= kLongText) {
    const std::uint64_t length = text.size();
    bytes_.append(reinterpret_cast<const char*>(&length), sizeof length);
  }
  bytes_ += text;
  return span;
}

void RowList::push_back(std::string_view text) { spans_.push_back(Store(text)); }

void RowList::PushBackWithout(std::string_view text, char dropped) {
  // Kept pieces are appended one after the other; only the length is known
  // at the end (a text this long is rare: it takes the general way).
  if (text.size() >= kLongText) {
    std::string kept(text);
    std::erase(kept, dropped);
    push_back(kept);
    return;
  }
  const std::size_t start = bytes_.size();
  while (!text.empty()) {
    const std::size_t at = text.find(dropped);
    bytes_.append(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  spans_.push_back(MakeSpan(start, bytes_.size() - start));
}

void RowList::Set(std::size_t i, std::string_view text) {
  Span& span = spans_[i];
  const std::string_view old = (*this)[i];
  if (span.length() != kLongText && text.size() <= old.size()) {
    // memmove: the new text may be a part of the old one.
    if (!text.empty()) std::memmove(bytes_.data() + span.start(), text.data(), text.size());
    span = MakeSpan(span.start(), text.size());
    return;
  }
  // The new text may lie in the buffer, which appending can move.
  if (text.data() >= bytes_.data() && text.data() < bytes_.data() + bytes_.size()) {
    const std::string copy(text);
    span = Store(copy);
    return;
  }
  span = Store(text);
}

void RowList::Reserve(std::size_t rows, std::size_t bytes) {
  spans_.reserve(spans_.size() + rows);
  bytes_.reserve(bytes_.size() + bytes);
}

void RowList::RemoveRows(const std::vector<std::size_t>& sorted) {
  if (sorted.empty()) return;
  Compact(spans_, sorted);
  if (spans_.empty()) bytes_.clear();
}

bool operator==(const RowList& a, const RowList& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void RowLists::Reserve(std::size_t rows, std::size_t bytes) {
  TYPE_LIST.Reserve(rows, rows);
  TIN_LIST.Reserve(rows, rows * 9);
  NAME_LIST.Reserve(rows, bytes);
}

void RowLists::Append(std::string_view type, std::string_view tin, std::string_view name) {
  TYPE_LIST.push_back(type);
  TIN_LIST.push_back(tin);
  NAME_LIST.push_back(name);
}

void RemoveRows(RowLists& rows, DeleteList& DELETE_LIST) {
  if (DELETE_LIST.empty()) return;
  std::sort(DELETE_LIST.begin(), DELETE_LIST.end());
  rows.TYPE_LIST.RemoveRows(DELETE_LIST);
  rows.TIN_LIST.RemoveRows(DELETE_LIST);
  rows.NAME_LIST.RemoveRows(DELETE_LIST);
  if (rows.TIN_WAS_NUMBER.size() > DELETE_LIST.front()) Compact(rows.TIN_WAS_NUMBER, DELETE_LIST);
}

}  // namespace kestrin
