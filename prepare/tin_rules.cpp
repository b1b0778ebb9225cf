#include "prepare/tin_rules.h"

#include <array>
#include <bitset>

namespace kestrin {
namespace {

int Digits(std::string_view tin, std::size_t offset, std::size_t length) {
  int number = 0;
  for (const char c : tin.substr(offset, length)) number = number * 10 + (c - '0');
  return number;
}

int Area(std::string_view tin) { return Digits(tin, 0, 3); }
int Group(std::string_view tin) { return Digits(tin, 3, 2); }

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
  bool (*breaks)(std::string_view tin);
  std::string_view before;  // the reason is `before`, the digits, `after`
  std::string_view after;
};

// Sources: the IRS page "How EINs are assigned and valid EIN prefixes", and
// the Social Security Administration's rules for randomly assigned SSNs
// (areas 000, 666 and 900-999 never issued as SSNs; no group 00 or serial
// 0000) with the IRS's ITIN and ATIN group ranges.
const std::array<TinRule, 6> kRules = {{
    {TinKind::kSsn, 0, 3, [](std::string_view tin) { return Area(tin) == 0; }, "the area ",
     " is never issued"},
    {TinKind::kSsn, 0, 3, [](std::string_view tin) { return Area(tin) == 666; }, "the area ",
     " is never issued"},
    {TinKind::kSsn, 3, 2, [](std::string_view tin) { return Group(tin) == 0; }, "the group ",
     " is never issued"},
    {TinKind::kSsn, 5, 4, [](std::string_view tin) { return Digits(tin, 5, 4) == 0; },
     "the serial ", " is never issued"},
    {TinKind::kSsn, 3, 2,
     [](std::string_view tin) {
       return Area(tin) >= 900 && !kItinAtinGroups.test(static_cast<std::size_t>(Group(tin)));
     },
     "an area from 900 is issued only as an ITIN or ATIN, and neither has the group ", ""},
    {TinKind::kEin, 0, 2,
     [](std::string_view tin) {
       return !kEinPrefixes.test(static_cast<std::size_t>(Digits(tin, 0, 2)));
     },
     "the prefix ", " is not one the IRS assigns"},
}};

}  // namespace

std::vector<std::string> NeverIssuedReasons(TinKind kind, std::string_view tin) {
  std::vector<std::string> reasons;
  for (const TinRule& rule : kRules) {
    if (rule.kind != kind || !rule.breaks(tin)) continue;
    std::string reason(rule.before);
    reason += tin.substr(rule.offset, rule.length);
    reason += rule.after;
    reasons.push_back(std::move(reason));
  }
  return reasons;
}

}  // namespace kestrin
