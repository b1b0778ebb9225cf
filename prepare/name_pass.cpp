#include "prepare/name_pass.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "common/text.h"
#include "common/utf8.h"
#include "prepare/account_numbers.h"
#include "prepare/plain_letters.h"

namespace kestrin {
namespace {

constexpr std::string_view kNameAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- &";

constexpr std::array<bool, 256> MakeAlphabetTable() {
  std::array<bool, 256> table{};
  for (const char c : kNameAlphabet) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> kInAlphabet = MakeAlphabetTable();

bool InAlphabet(char c) { return kInAlphabet[static_cast<unsigned char>(c)]; }

// True when cleaning would leave `name` as it is: letters, digits, "-" and
// "&" with single spaces between them, at most kMaxNameLength bytes.
bool IsCleanName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name.front() == ' ' || name.back() == ' ') {
    return false;
  }
  bool after_space = false;
  for (const char c : name) {
    if (c == ' ') {
      if (after_space) return false;
      after_space = true;
      continue;
    }
    if (!InAlphabet(c)) return false;
    after_space = false;
  }
  return true;
}

// What replacing four spaces, then three, then two by one space leaves of a
// run of `spaces` spaces: two to ten become one, eleven become two.
std::size_t FoldedRun(std::size_t spaces) {
  std::size_t left = spaces / 4 + spaces % 4;
  left = left / 3 + left % 3;
  return left / 2 + left % 2;
}

enum class Punctuation : unsigned char { kKeep, kDrop, kSpace, kSemicolon };

constexpr std::array<Punctuation, 256> MakePunctuationTable() {
  std::array<Punctuation, 256> table{};
  for (const char c : std::string_view("().,'"))
    table[static_cast<unsigned char>(c)] = Punctuation::kDrop;
  table[static_cast<unsigned char>(' ')] = Punctuation::kSpace;
  table[static_cast<unsigned char>(';')] = Punctuation::kSemicolon;
  return table;
}
constexpr std::array<Punctuation, 256> kPunctuation = MakePunctuationTable();

bool IsAscii(std::string_view text) {
  // No early exit: the loop is vectorised, and names are short.
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// The bytes of the character at `at`; a byte that starts no valid UTF-8
// sequence counts as a character of its own.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  if (static_cast<unsigned char>(text[at]) < 0x80) return 1;
  char32_t c;
  return std::max<std::size_t>(DecodeUtf8(text, at, c), 1);
}

// Whether `character` is one of the characters of the short `letters`.
bool IsAmong(std::string_view character, std::string_view letters) {
  for (std::size_t at = 0; at < letters.size();) {
    const std::size_t length = CharacterLength(letters, at);
    if (letters.substr(at, length) == character) return true;
    at += length;
  }
  return false;
}

// The characters of `letters`, each once: a name of many invalid characters
// is then cleaned in one scan.
std::unordered_set<std::string_view> CharactersOf(std::string_view letters) {
  std::unordered_set<std::string_view> characters;
  for (std::size_t at = 0; at < letters.size();) {
    const std::size_t length = CharacterLength(letters, at);
    characters.insert(letters.substr(at, length));
    at += length;
  }
  return characters;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct PlainName {
  std::string name;     // accented letters made plain, other characters kept
  std::string invalid;  // the characters still outside the alphabet, in order
  bool accented = false;
};

// Fills `plain`, whose buffers are reused from row to row.
void MakeLettersPlain(std::string_view name, PlainName& plain) {
  plain.name.clear();
  plain.invalid.clear();
  plain.accented = false;
  bool after_letter = false;  // a combining mark here belongs to a letter
  for (std::size_t at = 0; at < name.size();) {
    if (InAlphabet(name[at])) {
      plain.name += name[at];
      after_letter = IsAsciiLetter(name[at]);
      ++at;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = std::max<std::size_t>(DecodeUtf8(name, at, c), 1);
    const std::string_view character = name.substr(at, length);
    at += length;
    if (length > 1 && after_letter && IsCombiningMark(c)) {
      plain.accented = true;  // the letter before it is already written
      continue;
    }
    if (length > 1 && AppendPlainLetters(c, plain.name)) {
      plain.accented = true;
      after_letter = true;
      continue;
    }
    plain.name += character;
    plain.invalid += character;
    after_letter = false;
  }
}

}  // namespace

void CleanPunctuation(std::string& name) {
  // Cleaning never lengthens a name, so it is done in place.
  char* out = name.data();
  std::size_t spaces = 0;  // the run of spaces not yet written
  for (const char c : name) {
    switch (kPunctuation[static_cast<unsigned char>(c)]) {
      case Punctuation::kKeep:
        break;
      case Punctuation::kDrop:
        continue;
      case Punctuation::kSpace:
        ++spaces;
        continue;
      case Punctuation::kSemicolon:
        if (spaces > 0) --spaces;  // " ;" becomes ";"
        break;
    }
    if (spaces > 0) {
      out = std::fill_n(out, FoldedRun(spaces), ' ');
      spaces = 0;
    }
    *out++ = c;
  }
  out = std::fill_n(out, FoldedRun(spaces), ' ');
  name.resize(static_cast<std::size_t>(out - name.data()));
}

bool HasInvalidNameChar(std::string_view name) {
  for (const char c : name) {
    if (!InAlphabet(c)) return true;
  }
  return false;
}

std::string ReportNameCharacters(Report& report, std::size_t line, const std::string& name,
                                 std::string_view letters) {
  report.Line("Line ", line, " - Name (", name, ") contains ", letters);
  // A handful of characters are looked through; many are put in a set.
  constexpr std::size_t kFewBytes = 32;
  std::unordered_set<std::string_view> replaced;
  if (letters.size() > kFewBytes) replaced = CharactersOf(letters);
  const auto is_replaced = [&](std::string_view character) {
    return letters.size() > kFewBytes ? replaced.contains(character) : IsAmong(character, letters);
  };
  std::string cleaned;
  cleaned.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    if (InAlphabet(name[at])) {  // never one of `letters`
      cleaned += name[at++];
      continue;
    }
    const std::size_t length = CharacterLength(name, at);
    const std::string_view character(name.data() + at, length);
    if (is_replaced(character)) {
      cleaned += ' ';  // one space for the whole character
    } else {
      cleaned += character;
    }
    at += length;
  }
  return cleaned;
}

namespace {

// What one row's cleaning works in, kept from row to row.
struct NameBuffers {
  std::string name;  // the name being cleaned
  PlainName plain;
  std::string reported;
};

// Cleans `listed` into `buffers.name` and writes what the report says about
// it for row `line`: invalid characters, accented letters, the cut to
// kMaxNameLength. Names are UTF-8, as the row list keeps them.
void CleanName(Report& report, std::size_t line, std::string_view listed, NameBuffers& buffers) {
  std::string& name = buffers.name;
  name.clear();
  if (IsAscii(listed)) {
    name.assign(listed);
  } else {
    AppendPlainPunctuation(listed, name);
  }
  CleanPunctuation(name);
  TrimInPlace(name);

  if (HasInvalidNameChar(name)) {
    PlainName& plain = buffers.plain;
    MakeLettersPlain(name, plain);
    std::string* cleaned = &plain.name;
    if (!plain.invalid.empty()) {
      buffers.reported = ReportNameCharacters(report, line, plain.name, plain.invalid);
      cleaned = &buffers.reported;
    }
    // The service rejects names with leading or trailing spaces, so trim
    // again once the invalid characters have become spaces.
    TrimInPlace(*cleaned);
    if (plain.accented) {
      report.Line("Line ", line, " - Name (", name, ") has accented letters, sent as ", *cleaned);
    }
    name.swap(*cleaned);
  }

  if (name.size() > kMaxNameLength) {
    report.Line("  Line ", line, " - Name has been truncated.");
    report.Line("  Line ", line, " - ", name, ", Length = ", name.size());
    name.resize(kMaxNameLength);
    report.Line("  Line ", line, " - ", name, ", Length = ", kMaxNameLength);
    report.EmptyLine();
    name.resize(TrimRight(name).size());
  }
}

}  // namespace

std::size_t RunNamePass(Report& report, PayeeRows& rows, RowQueue& removals) {
  std::size_t empty_names = 0;
  NameBuffers buffers;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view listed = rows.name(i);
    if (!IsCleanName(listed)) {  // most names are: nothing to change or report
      CleanName(report, rows.line(i), listed, buffers);
      rows.ShortenName(i, buffers.name);
      // An empty name stays in the list until its row is removed after the pass.
      if (buffers.name.empty()) {
        report.Line("  Line ", rows.line(i), " - Name is empty. Record deleted.");
        ++empty_names;
        removals.push_back(static_cast<std::uint32_t>(i));
        continue;
      }
    }
    CleanAccount(report, rows, i);
  }
  if (empty_names == 0) report.Line("  - No empty names were found.");
  return 0;
}

}  // namespace kestrin
