#include "prepare/tin_rules.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>

namespace kestrin {
namespace {

// The numbers a TIN's rules look at, read once for all of them.
struct TinNumbers {
  int area;    // SSN digits 1-3
  int group;   // SSN digits 4-5
  int serial;  // SSN digits 6-9
  int prefix;  // EIN digits 1-2
};

// The digits a rule names; a part past the end of the TIN (which no TIN
// the earlier passes leave has) is empty.
std::string_view Part(std::string_view tin, std::size_t offset, std::size_t length) {
  return tin.substr(std::min(offset, tin.size()), length);
}

int Digits(std::string_view tin, std::size_t offset, std::size_t length) {
  int number = 0;
  for (const char c : Part(tin, offset, length)) number = number * 10 + (c - '0');
  return number;
}

TinNumbers NumbersOf(std::string_view tin) {
  if (tin.size() == 9) {  // what the earlier passes leave: no part to check
    const auto d = [&tin](std::size_t i) { return tin[i] - '0'; };
    const int area = d(0) * 100 + d(1) * 10 + d(2);
    return {area, d(3) * 10 + d(4), ((d(5) * 10 + d(6)) * 10 + d(7)) * 10 + d(8), area / 10};
  }
  const int area = Digits(tin, 0, 3);
  return {area, Digits(tin, 3, 2), Digits(tin, 5, 4), area / 10};
}

struct Range {
  int first;
  int last;
};

template <std::size_t N>
constexpr std::bitset<100> TwoDigitSet(const std::array<Range, N>& ranges) {
  std::bitset<100> set;
  for (const Range& range : ranges) {
    for (int n = range.first; n <= range.last; ++n) set.set(static_cast<std::size_t>(n));
  }
  return set;
}

// Groups of the numbers issued with an area from 900: ITINs take 50-65,
// 70-88, 90-92 and 94-99, ATINs 93.
const std::bitset<100> kItinAtinGroups =
    TwoDigitSet(std::array<Range, 3>{{{50, 65}, {70, 88}, {90, 99}}});

// The EIN prefixes the IRS assigns.
const std::bitset<100> kEinPrefixes = TwoDigitSet(std::array<Range, 10>{{{1, 6},
                                                                         {10, 16},
                                                                         {20, 27},
                                                                         {30, 48},
                                                                         {50, 68},
                                                                         {71, 77},
                                                                         {80, 88},
                                                                         {90, 95},
                                                                         {98, 98},
                                                                         {99, 99}}});

struct TinRule {
  TinKind kind;
  std::size_t offset;  // the digits the reason names
  std::size_t length;
  bool (*breaks)(const TinNumbers& tin);
  std::string_view before;  // the reason is `before`, the digits, `after`
  std::string_view after;
};

// Sources: the IRS page "How EINs are assigned and valid EIN prefixes", and
// the Social Security Administration's rules for randomly assigned SSNs
// (areas 000, 666 and 900-999 never issued as SSNs; no group 00 or serial
// 0000) with the IRS's ITIN and ATIN group ranges.
// constexpr, so the loops over the rules are unrolled and their tests
// inlined: every row is tested.
constexpr std::array<TinRule, 6> kRules = {{
    {TinKind::kSsn, 0, 3, [](const TinNumbers& tin) { return tin.area == 0; }, "the area ",
     " is never issued"},
    {TinKind::kSsn, 0, 3, [](const TinNumbers& tin) { return tin.area == 666; }, "the area ",
     " is never issued"},
    {TinKind::kSsn, 3, 2, [](const TinNumbers& tin) { return tin.group == 0; }, "the group ",
     " is never issued"},
    {TinKind::kSsn, 5, 4, [](const TinNumbers& tin) { return tin.serial == 0; }, "the serial ",
     " is never issued"},
    {TinKind::kSsn, 3, 2,
     [](const TinNumbers& tin) {
       return tin.area >= 900 && !kItinAtinGroups.test(static_cast<std::size_t>(tin.group));
     },
     "an area from 900 is issued only as an ITIN or ATIN, and neither has the group ", ""},
    {TinKind::kEin, 0, 2,
     [](const TinNumbers& tin) { return !kEinPrefixes.test(static_cast<std::size_t>(tin.prefix)); },
     "the prefix ", " is not one the IRS assigns"},
}};

}  // namespace

TinReason TinReasons::Iterator::operator*() const {
  const TinRule& rule = kRules[static_cast<std::size_t>(std::countr_zero(left_))];
  return {rule.before, Part(tin_, rule.offset, rule.length), rule.after};
}

TinReasons NeverIssuedReasons(TinKind kind, std::string_view tin) {
  static_assert(kRules.size() <= 8, "a rule is a bit of TinReasons");
  const TinNumbers numbers = NumbersOf(tin);
  std::uint8_t broken = 0;
  // Each rule's test by name, so that the compiler inlines it: every row is
  // tested.
  [&]<std::size_t... r>(std::index_sequence<r...>) {
    ((broken |= static_cast<std::uint8_t>(
          (kRules[r].kind == kind && kRules[r].breaks(numbers) ? 1u : 0u) << r)),
     ...);
  }
  (std::make_index_sequence<kRules.size()>{});
  return {tin, broken};
}

}  // namespace kestrin
