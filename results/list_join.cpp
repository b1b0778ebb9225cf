#include "results/list_join.h"

#include <algorithm>

#include "common/text.h"

namespace kestrin {
namespace {

char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compared as the service may give them back: in other letters' case,
// or with blanks at either end.
int CompareNames(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(Folded(a[i]));
    const auto y = static_cast<unsigned char>(Folded(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareTinAndName(std::string_view tin_a, std::string_view name_a, std::string_view tin_b,
                      std::string_view name_b) {
  if (const int tin = tin_a.compare(tin_b); tin != 0) return tin;
  return CompareNames(name_a, name_b);
}

}  // namespace

ListJoin::ListJoin(const PreparedList& list) : list_(list), answers_(list.size()) {
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    if (list.fate(i) != PreparedList::Fate::kSent) continue;
    by_tin_name_.push_back(i);
    if (!list.sent_account(i).empty()) by_account_.push_back(i);
  }
  std::sort(by_tin_name_.begin(), by_tin_name_.end(), [&list](std::uint32_t a, std::uint32_t b) {
    return CompareTinAndName(list.tin(a), list.sent_name(a), list.tin(b), list.sent_name(b)) < 0;
  });
  std::stable_sort(
      by_account_.begin(), by_account_.end(), [&list](std::uint32_t a, std::uint32_t b) {
        if (const int account = list.sent_account(a).compare(list.sent_account(b)); account != 0) {
          return account < 0;
        }
        return list.tin(a) < list.tin(b);
      });
}

std::uint32_t ListJoin::Find(std::string_view tin, std::string_view name,
                             std::string_view account) const {
  account = Trim(account);
  if (!account.empty()) {
    const auto first =
        std::partition_point(by_account_.begin(), by_account_.end(),
                             [&](std::uint32_t row) { return list_.sent_account(row) < account; });
    auto last = first;
    while (last != by_account_.end() && list_.sent_account(*last) == account) ++last;
    if (first != last) {
      for (auto at = first; at != last; ++at) {
        if (list_.tin(*at) == tin) return *at;
      }
      return *first;
    }
  }
  const auto at =
      std::partition_point(by_tin_name_.begin(), by_tin_name_.end(), [&](std::uint32_t row) {
        return CompareTinAndName(list_.tin(row), list_.sent_name(row), tin, name) < 0;
      });
  if (at != by_tin_name_.end() &&
      CompareTinAndName(list_.tin(*at), list_.sent_name(*at), tin, name) == 0) {
    return *at;
  }
  return kNoRow;
}

void ListJoin::Answer(std::uint32_t row, int result_code) {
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
