#include "prepare/name_warning_pass.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#include "prepare/first_rows.h"
#include "prepare/name_control.h"
#include "prepare/name_words.h"
#include "prepare/sent_name.h"

namespace kestrin {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A hash of the name that does not see case: names as sent hold only
// letters, digits, "-", "&" and spaces, and with bit 0x20 cleared a letter
// is its capital while those stay apart. Eight bytes at a time.
std::uint32_t KeyOf(std::string_view name) {
  constexpr std::uint64_t kNoCase = 0xDFDFDFDFDFDFDFDFu;
  std::uint64_t hash = name.size();
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, name.data() + at, 8);
    hash = (hash ^ (bytes & kNoCase)) * 0x9E3779B97F4A7C15u;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, name.data() + at, name.size() - at);
  hash = (hash ^ (tail & kNoCase)) * 0x9E3779B97F4A7C15u;
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // nearly always, when the keys are equal
  return std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return Upper(x) == Upper(y); });
}

void AddReason(std::string& reasons, std::string_view reason, std::string_view word = {}) {
  if (!reasons.empty()) reasons += "; ";
  reasons += reason;
  reasons += word;
}

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// The names on more than kMostRowsOfOneName rows: for each row the first row
// of its name, for each first row how many rows hold the name, and the rows
// of each name chained from its first row in list order.
struct RepeatedNames {
  std::vector<std::uint32_t> first_of;
  std::vector<std::uint32_t> rows_of;  // counted at each name's first row
  std::vector<std::uint32_t> next_of;  // the next row of the same name, or kNone

  bool InGroup(std::uint32_t row) const { return rows_of[first_of[row]] > kMostRowsOfOneName; }
};

RepeatedNames FindRepeatedNames(const PayeeRows& rows) {
  RepeatedNames found;
  const auto count = static_cast<std::uint32_t>(rows.size());
  found.first_of.resize(count);
  found.rows_of.assign(count, 0);
  {
    std::vector<std::uint32_t> keys;
    keys.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) keys.push_back(KeyOf(rows.name(i)));
    FirstRowTable table(std::move(keys), [&rows](std::uint32_t a, std::uint32_t b) {
      return SameWithoutCase(rows.name(a), rows.name(b));
    });
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t first = table.FirstRowOf(i);
      found.first_of[i] = first;
      ++found.rows_of[first];
    }
  }
  // Chained once the table is gone, so that the two are never in memory at once.
  found.next_of.assign(count, kNone);
  std::vector<std::uint32_t> last_of(count);  // at each first row: its name's last row so far
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t first = found.first_of[i];
    if (first != i) found.next_of[last_of[first]] = i;
    last_of[first] = i;
  }
  return found;
}

// "  Line 3 - Name (JOHN SMITH) is on 4 rows, Lines 3, 8, 12 and 20 (...):
// name control SMIT", for the name whose first row is `first`. `lines` is a
// buffer kept from name to name.
void ReportRepeatedName(Report& report, const PayeeRows& rows, const RepeatedNames& repeated,
                        std::uint32_t first, std::string& lines) {
  const std::size_t count = repeated.rows_of[first];
  lines.clear();
  std::size_t k = 0;
  for (std::uint32_t row = first; row != kNone; row = repeated.next_of[row], ++k) {
    if (k > 0) lines += k + 1 == count ? " and " : ", ";
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, rows.line(row)).ptr;
    lines.append(digits, end);
  }
  report.Line("  Line ", rows.line(first), " - Name (", rows.name(first), ") is on ", count,
              " rows, Lines ", lines,
              " (the service may lock a user out for 96 hours over names repeated in one "
              "file): name control ",
              NameControl(rows.name(first), rows.type(first)));
}

}  // namespace

std::string NameWarningReasons(std::string_view sent_name, std::string_view type,
                               std::uint8_t notes) {
  std::string reasons;
  if ((notes & kNoteNoLegalName) != 0) {
    AddReason(reasons, "has no legal name before its trade-name marker");
  }
  if ((notes & kNoteLastFirstKept) != 0) AddReason(reasons, "may be written LAST, FIRST");
  if (type == "2") {
    std::string_view first, last, business;
    ForEachWord(sent_name, [&](std::string_view word) {
      if (first.empty()) first = word;
      last = word;
      if (business.empty() && (KindsOfWord(word) & kBusinessWord) != 0) business = word;
      return true;
    });
    if (!first.empty() && (KindsOfWord(first) & kTitleWord) != 0) {
      AddReason(reasons, "begins with the title ", WordKey(first));
    }
    if (!last.empty() && (KindsOfWord(last) & kSuffixWord) != 0) {
      AddReason(reasons, "ends with the suffix ", WordKey(last));
    }
    if (!business.empty()) {
      AddReason(reasons, "holds the business word ", WordKey(business));
      reasons += " on an SSN row";
    }
  }
  if ((notes & kNoteCareOf) != 0) AddReason(reasons, "holds C/O, ATTN or FBO");
  return reasons;
}

std::size_t RunNameWarningPass(Report& report, PayeeRows& rows, RowQueue& /*removals*/) {
  const RepeatedNames repeated = FindRepeatedNames(rows);
  std::size_t warned = 0;
  std::string lines;
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    const std::string_view name = rows.name(i);
    const std::string reasons = NameWarningReasons(name, rows.type(i), rows.name_notes(i));
    if (!reasons.empty()) {
      report.Line("  Line ", rows.line(i), " - Name (", name, ") ", reasons, ": name control ",
                  NameControl(name, rows.type(i)));
    }
    const bool in_group = repeated.InGroup(i);
    if (!reasons.empty() || in_group) ++warned;
    if (in_group && repeated.first_of[i] == i) ReportRepeatedName(report, rows, repeated, i, lines);
  }
  if (warned == 0) report.Line("  - No name warnings.");
  return warned;
}

}  // namespace kestrin
