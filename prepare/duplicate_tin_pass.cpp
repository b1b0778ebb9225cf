#include "prepare/duplicate_tin_pass.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "prepare/first_rows.h"

namespace kestrin {

namespace {

// A TIN as 32 bits: the number of nine digits (what the TIN quality pass
// leaves), else a hash. Equal TINs have equal keys, so the table compares
// texts only where keys are equal: nearly always a true repeat.
std::uint32_t KeyOf(std::string_view tin) {
  if (tin.size() == 9) {
    if constexpr (std::endian::native == std::endian::little) {
      // The first eight digits as one word: each byte's high half 3 and its
      // low half at most 9, then added up in pairs, fours and the eight.
      std::uint64_t bytes;
      std::memcpy(&bytes, tin.data(), sizeof bytes);
      constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
      const char last = tin[8];
      if ((bytes & kHighHalves) == kThrees &&
          ((bytes + 0x0606060606060606u) & kHighHalves) == kThrees && last >= '0' && last <= '9') {
        std::uint64_t value = bytes - kThrees;                          // byte k: digit k
        value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FFu;      // pairs
        value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFFu;    // fours
        value = (value * 10000 + (value >> 32)) & 0x00000000FFFFFFFFu;  // the eight
        return static_cast<std::uint32_t>(value * 10 + static_cast<std::uint64_t>(last - '0'));
      }
    } else {
      bool digits = true;
      std::uint32_t value = 0;
      for (const char c : tin) {
        digits = digits && c >= '0' && c <= '9';
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
      }
      if (digits) return value;
    }
  }
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(tin));
}

}  // namespace

std::size_t RunDuplicateTinPass(Report& report, PayeeRows& rows, RowQueue& removals) {
  // The rows sorted by TIN instead of comparing every pair: each later
  // occurrence is noted with its first, and the pairs sorted put the lines
  // in the order of the first occurrences, then of the later ones.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;  // first row, later row
  ForEachRepeatedText(
      static_cast<std::uint32_t>(rows.size()),
      [&rows](std::uint32_t i) { return KeyOf(rows.tin(i)); },
      [&rows](std::uint32_t a, std::uint32_t b) { return rows.tin(a) == rows.tin(b); },
      [&repeats](std::span<const std::uint32_t> rows_of_tin) {
        for (std::size_t k = 1; k < rows_of_tin.size(); ++k) {
          repeats.emplace_back(rows_of_tin.front(), rows_of_tin[k]);
        }
      });
  std::sort(repeats.begin(), repeats.end());

  for (const auto& [j, k] : repeats) {
    const std::uint32_t later = rows.line(k);
    report.Line("Line ", rows.line(j), " (Name is ", rows.name(j),
                ") - Identical TIN shows up again on Line ", later, " (Name is ", rows.name(k),
                "). Line ", later, " is removed.");
    removals.push_back(k);
  }
  if (removals.empty()) report.Line("  - No duplicate TINs were found in this list.");
  return 0;
}

}  // namespace kestrin
