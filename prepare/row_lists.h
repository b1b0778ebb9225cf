#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// One column of the payee rows. The texts lie back to back in one buffer and
// each row keeps only where its text is: 8 bytes a row instead of a string
// object (32 bytes and often a heap block), so a million rows stay small and
// removing rows moves only those 8 bytes.
class RowList {
 public:
  RowList() = default;
  RowList(std::initializer_list<std::string_view> texts);

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const Span span = spans_[i];
    const char* at = bytes_.data() + span.start();
    if (span.length() != kLongText) return {at, span.length()};
    return LongText(at);
  }

  void push_back(std::string_view text);
  // Appends `text` without any of its `dropped` bytes.
  void PushBackWithout(std::string_view text, char dropped);
  // Replaces row i's text; a text no longer than the old one is written in place.
  void Set(std::size_t i, std::string_view text);
  // Room for `rows` more rows holding `bytes` more bytes of text.
  void Reserve(std::size_t rows, std::size_t bytes);
  // Keeps the rows not in `sorted` (ascending positions), in their order.
  void RemoveRows(const std::vector<std::size_t>& sorted);

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    Iterator() = default;
    Iterator(const RowList* list, std::size_t i) : list_(list), i_(i) {}
    std::string_view operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const RowList* list_ = nullptr;
    std::size_t i_ = 0;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  friend bool operator==(const RowList& a, const RowList& b);

 private:
  // A text's place: 40 bits of offset (a terabyte of text) and 24 bits of
  // length. A longer text stores its 8-byte length in the buffer before it.
  struct Span {
    std::uint64_t bits;
    std::size_t start() const { return bits >> 24; }
    std::size_t length() const { return bits & kLongText; }
  };
  static constexpr std::uint64_t kLongText = (1u << 24) - 1;
  static Span MakeSpan(std::size_t start, std::size_t length) {
    return {std::uint64_t{start} << 24 | length};
  }

  Span Store(std::string_view text);
  static std::string_view LongText(const char* at);

  std::string bytes_;
  std::vector<Span> spans_;
};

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
  void Append(std::string_view type, std::string_view tin, std::string_view name);
  // Room for `rows` more rows holding about `bytes` more bytes of text.
  void Reserve(std::size_t rows, std::size_t bytes = 0);
};

// Positions (zero-based) the running pass has queued for removal; each
// position at most once.
using DeleteList = std::vector<std::size_t>;

// Sorts DELETE_LIST and removes those rows from all three lists (and from
// TIN_WAS_NUMBER), keeping the order of the rest. The caller empties DELETE_LIST afterwards.
void RemoveRows(RowLists& rows, DeleteList& DELETE_LIST);

}  // namespace kestrin
