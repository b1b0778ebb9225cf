#include "prepare/name_warning_pass.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "common/system/huge_pages.h"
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
  // The last bytes without a call to copy them: the name's last eight, of
  // which those already hashed are shifted out, or one at a time.
  const std::size_t left = name.size() - at;
  std::uint64_t tail = 0;
  if (left > 0 && name.size() >= 8) {
    std::memcpy(&tail, name.data() + name.size() - 8, 8);
    tail >>= 8 * (8 - left);
  } else {
    for (std::size_t k = 0; k < left; ++k) {
      tail |= std::uint64_t{static_cast<unsigned char>(name[at + k])} << (8 * k);
    }
  }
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

// The names on more than kMostRowsOfOneName rows, numbered: for each row the
// number of its name, or kNone; for each name its first row and its rows'
// lines in list order, one name's after another's.
struct RepeatedNames {
  std::vector<std::uint32_t> name_of;  // of each row; empty when no name is on so many
  std::vector<std::uint32_t> firsts;   // of each name
  std::vector<std::uint32_t> starts;   // name k's lines are lines[starts[k] .. starts[k + 1])
  std::vector<std::uint32_t> lines;
};

RepeatedNames FindRepeatedNames(const PayeeRows& rows) {
  RepeatedNames found;
  const auto count = static_cast<std::uint32_t>(rows.size());
  found.starts.push_back(0);
  ForEachRepeatedText(
      count, [&rows](std::uint32_t i) { return KeyOf(rows.name(i)); },
      [&rows](std::uint32_t a, std::uint32_t b) {
        return SameWithoutCase(rows.name(a), rows.name(b));
      },
      [&](std::span<const std::uint32_t> rows_of_name) {
        if (rows_of_name.size() <= kMostRowsOfOneName) return;
        // Made for the first such name: a list of few repeats needs none.
        if (found.name_of.empty()) {
          ReserveLarge(found.name_of, count);
          found.name_of.assign(count, kNone);
        }
        const auto name = static_cast<std::uint32_t>(found.firsts.size());
        found.firsts.push_back(rows_of_name.front());
        for (const std::uint32_t row : rows_of_name) {
          found.name_of[row] = name;
          found.lines.push_back(rows.line(row));
        }
        found.starts.push_back(static_cast<std::uint32_t>(found.lines.size()));
      });
  return found;
}

// "  Line 3 - Name (JOHN SMITH) is on 4 rows, Lines 3, 8, 12 and 20 (...):
// name control SMIT", for the repeated name numbered `name`. `text` is a
// buffer kept from name to name.
void ReportRepeatedName(Report& report, const PayeeRows& rows, const RepeatedNames& repeated,
                        std::uint32_t name, std::string& text) {
  const std::uint32_t first = repeated.firsts[name];
  const std::uint32_t* lines = repeated.lines.data() + repeated.starts[name];
  const std::size_t count = repeated.starts[name + 1] - repeated.starts[name];
  text.clear();
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) text += k + 1 == count ? " and " : ", ";
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, lines[k]).ptr;
    text.append(digits, end);
  }
  report.Line("  Line ", rows.line(first), " - Name (", rows.name(first), ") is on ", count,
              " rows, Lines ", text,
              " (the service may lock a user out for 96 hours over names repeated in one "
              "file): name control ",
              NameControl(rows.name(first), rows.type(first)).view());
}

}  // namespace

void NameWarningReasons(std::string_view sent_name, std::string_view type, std::uint8_t notes,
                        std::string& reasons) {
  reasons.clear();
  if ((notes & kNoteNoLegalName) != 0) {
    AddReason(reasons, "has no legal name before its trade-name marker");
  }
  if ((notes & kNoteLastFirstKept) != 0) AddReason(reasons, "may be written LAST, FIRST");
  if (type == "2") {
    // One look-up a word.
    NameWord first, last, business;
    bool any = false;
    const auto word_is = [&](NameWord word) {
      last = word;
      if (!any) first = last;
      any = true;
      if (business.kinds == 0 && (last.kinds & kBusinessWord) != 0) business = last;
    };
    if (const std::optional<std::uint64_t> spaces = CapitalsSpaces(sent_name)) {
      // Most names: capitals and spaces, each word its own key.
      std::size_t start = 0;
      const auto word_ends = [&](std::size_t end) {
        if (end == start) return;
        const std::size_t size = end - start;
        if (size > kLongestWordKey) {
          word_is({});
          return;
        }
        ScannedKey key;
        std::memcpy(key.characters.data(), sent_name.data() + start, size);
        key.size = size;
        word_is(LookUpKey(key));
      };
      for (std::uint64_t bits = *spaces; bits != 0; bits &= bits - 1) {
        const auto end = static_cast<std::size_t>(std::countr_zero(bits));
        word_ends(end);
        start = end + 1;
      }
      word_ends(sent_name.size());
    } else {
      // Each word's key built as it is read.
      bool in_word = false;
      ScannedKey key;
      for (const char c : sent_name) {
        if (IsWordSpace(c)) {
          if (in_word) word_is(LookUpKey(key));
          in_word = false;
          key = ScannedKey();
          continue;
        }
        in_word = true;
        key.Add(KeyOf(c));
      }
      if (in_word) word_is(LookUpKey(key));
    }
    if ((first.kinds & kTitleWord) != 0) AddReason(reasons, "begins with the title ", first.key);
    if ((last.kinds & kSuffixWord) != 0) AddReason(reasons, "ends with the suffix ", last.key);
    if (business.kinds != 0) {
      AddReason(reasons, "holds the business word ", business.key);
      reasons += " on an SSN row";
    }
  }
  if ((notes & kNoteCareOf) != 0) AddReason(reasons, "holds C/O, ATTN or FBO");
}

std::size_t RunNameWarningPass(Report& report, PayeeRows& rows, RowQueue& /*removals*/) {
  const RepeatedNames repeated = FindRepeatedNames(rows);
  std::size_t warned = 0;
  std::string reasons, lines;  // buffers kept from row to row
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    const std::string_view name = rows.name(i);
    NameWarningReasons(name, rows.type(i), rows.name_notes(i), reasons);
    if (!reasons.empty()) {
      report.Line("  Line ", rows.line(i), " - Name (", name, ") ", reasons, ": name control ",
                  NameControl(name, rows.type(i)).view());
    }
    const std::uint32_t repeated_name = repeated.name_of.empty() ? kNone : repeated.name_of[i];
    if (!reasons.empty() || repeated_name != kNone) ++warned;
    if (repeated_name != kNone && repeated.firsts[repeated_name] == i) {
      ReportRepeatedName(report, rows, repeated, repeated_name, lines);
    }
  }
  if (warned == 0) report.Line("  - No name warnings.");
  return warned;
}

}  // namespace kestrin
