#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrin {

enum class TinKind {
  kSsn,  // type 2: an SSN, ITIN or ATIN
  kEin,  // type 1
};

// One reason a TIN cannot have been issued: `before`, the TIN's digits the
// rule looks at, `after` ("the area " "666" " is never issued"). Views of the
// rule's texts and of the TIN.
struct TinReason {
  std::string_view before;
  std::string_view digits;
  std::string_view after;
};

// The reasons found for one TIN, at most one a rule: the rules it breaks,
// one bit a rule, and the TIN, held without allocating (the TIN warning pass
// asks about every row). Each reason is made as it is read.
class TinReasons {
 public:
  class Iterator {
   public:
    TinReason operator*() const;
    Iterator& operator++() {
      left_ &= static_cast<std::uint8_t>(left_ - 1);  // the lowest rule left goes
      return *this;
    }
    bool operator==(const Iterator& other) const { return left_ == other.left_; }

   private:
    friend class TinReasons;
    Iterator(std::string_view tin, std::uint8_t left) : tin_(tin), left_(left) {}
    std::string_view tin_;
    std::uint8_t left_;
  };

  TinReasons() = default;
  TinReasons(std::string_view tin, std::uint8_t broken) : tin_(tin), broken_(broken) {}

  bool empty() const { return broken_ == 0; }
  std::size_t size() const { return static_cast<std::size_t>(std::popcount(broken_)); }
  Iterator begin() const { return {tin_, broken_}; }
  Iterator end() const { return {tin_, 0}; }

 private:
  std::string_view tin_;
  std::uint8_t broken_ = 0;  // bit r: the r-th rule
};

// Why the nine-digit `tin` cannot have been issued as a number of `kind`, one
// reason per rule it breaks, in the rules' order; empty when it may have been.
TinReasons NeverIssuedReasons(TinKind kind, std::string_view tin);

}  // namespace kestrin
