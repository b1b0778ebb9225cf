/*
 * Ties results lines back to the payee-list rows that were sent and keeps the code that first
 * answered a row. The constructor files the sent rows in two hash tables, by account number and by
 * TIN; Find probes them and compares the texts themselves, since a probe also meets rows of other
 * keys. A row it finds can go to Answer, and counts is complete only after the last line. The list
 * is held by reference and must outlive the join.
 */
#include "results/list_join.h"

#include <functional>

#include "common/text/text.h"
#include "common/tin_key.h"

namespace kestrin {
namespace {

char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compared as the service may give them back: in other letters' case,
// or with blanks at either end.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

std::uint64_t AccountKey(std::string_view account) {
  return std::hash<std::string_view>{}(account);
}

}  // namespace

// The capacity is a power of two, so that a mask can wrap slot numbers, and at least twice the
// rows: 9 rows need 18 slots and get 32. Without empty slots a search for an absent key would
// never end.
ListJoin::RowTable::RowTable(std::size_t rows) {
  std::size_t capacity = 16;
  while (capacity < rows * 2) capacity *= 2;
  slots_.assign(capacity, kNoRow);
}

void ListJoin::RowTable::Insert(std::uint64_t key, std::uint32_t row) {
  const std::size_t mask = slots_.size() - 1;
  // Fibonacci hashing spreads the keys, consecutive TINs included.
  std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> 32 & mask;
  while (slots_[slot] != kNoRow) slot = (slot + 1) & mask;
  slots_[slot] = row;
}

template <typename Visit>
void ListJoin::RowTable::Probe(std::uint64_t key, Visit visit) const {
  const std::size_t mask = slots_.size() - 1;
  // The start slot must be worked out exactly as in Insert, or rows are not found.
  for (std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> 32 & mask; slots_[slot] != kNoRow;
       slot = (slot + 1) & mask) {
    if (visit(slots_[slot])) return;
  }
}

namespace {

// Counts by the same conditions the constructor inserts by; a lower count could let a table fill
// up.
std::size_t SentRows(const PreparedList& list, bool with_account) {
  std::size_t rows = 0;
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    if (list.fate(i) == PreparedList::Fate::kSent &&
        (!with_account || !list.sent_account(i).empty())) {
      ++rows;
    }
  }
  return rows;
}

}  // namespace

ListJoin::ListJoin(const PreparedList& list)
    : list_(list),
      by_account_(SentRows(list, true)),
      by_tin_(SentRows(list, false)),
      answers_(list.size()) {
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    if (list.fate(i) != PreparedList::Fate::kSent) continue;
    by_tin_.Insert(TinKey(list.sent_tin(i)), i);
    const std::string_view account = list.sent_account(i);
    if (!account.empty()) by_account_.Insert(AccountKey(account), i);
  }
}

std::uint32_t ListJoin::Find(std::string_view tin, std::string_view name,
                             std::string_view account) const {
  account = Trim(account);
  if (!account.empty()) {
    // If rows 4 and 9 share the account number, a line with row 9's TIN gets 9, and one with
    // neither TIN gets 4.
    std::uint32_t first = kNoRow, with_tin = kNoRow;
    by_account_.Probe(AccountKey(account), [&](std::uint32_t row) {
      if (list_.sent_account(row) != account) return false;
      if (first == kNoRow) first = row;
      if (list_.sent_tin(row) == tin) with_tin = row;
      return with_tin != kNoRow;
    });
    if (with_tin != kNoRow) return with_tin;
    if (first != kNoRow) return first;
  }
  // Reached also when the line's account number matches no row sent.
  std::uint32_t found = kNoRow;
  by_tin_.Probe(TinKey(tin), [&](std::uint32_t row) {
    if (list_.sent_tin(row) == tin && SameName(list_.sent_name(row), name)) found = row;
    return found != kNoRow;
  });
  return found;
}

void ListJoin::Answer(std::uint32_t row, int result_code) {
  // Stored one higher so that 0 can mean no answer: code 3 is kept as 4, and an unanswered row
  // reads back as -1.
  if (answers_[row] == 0) answers_[row] = static_cast<std::uint8_t>(result_code + 1);
}

int ListJoin::answer(std::uint32_t row) const { return static_cast<int>(answers_[row]) - 1; }

JoinCounts ListJoin::counts() const {
  JoinCounts counts;
  counts.list_rows = list_.size();
  counts.lines_without_list_row = lines_without_row_;
  for (std::uint32_t i = 0; i < list_.size(); ++i) {
    if (list_.fate(i) != PreparedList::Fate::kSent) {
      ++counts.rows_not_sent;
    } else if (answers_[i] == 0) {
      ++counts.rows_without_result;
    }
  }
  return counts;
}

}  // namespace kestrin
