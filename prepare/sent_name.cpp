#include "prepare/sent_name.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/text/text.h"
#include "common/text/utf8.h"
#include "prepare/name_words.h"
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

// What a byte of a name that may be sent as listed is: a letter or digit
// (its key character, KeyCharacter), a space (kListedSpace), "-" or "&"
// (kOtherInAlphabet), or outside the name alphabet (0). One look a byte.
constexpr char kListedSpace = 1;
constexpr char kOtherInAlphabet = 2;

constexpr std::array<char, 256> MakeListedBytes() {
  std::array<char, 256> table{};
  for (const char c : kNameAlphabet) {
    const char key = KeyCharacter(c);
    table[static_cast<unsigned char>(c)] = c == ' '   ? kListedSpace
                                           : key != 0 ? key
                                                      : kOtherInAlphabet;
  }
  return table;
}
constexpr std::array<char, 256> kListedBytes = MakeListedBytes();

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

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

// Whether a word of a clean name, its key packed as the scan read it
// (KindsOfShortKey), may stand for another name: a trade-name marker or a
// care-of word. Those a clean name (no "/") can hold have short keys. No
// branch: a word's length is no guess for the processor to get wrong.
bool StandsForAnotherName(std::uint32_t packed, std::size_t key_size) {
  const std::uint32_t short_key = key_size <= kMostShortKeyCharacters ? packed : 0;
  return (KindsOfShortKey(short_key) & (kTradeNameMarker | kCareOfWord)) != 0;
}

// Leaves out a trade name: the name before the first trade-name marker,
// without the spaces and punctuation before the marker. Notes a care-of word
// in what is left. One look-up a word: names have many.
void ReadNameWords(std::string& name, SentName& sent) {
  std::size_t marker = std::string::npos;
  std::string_view marker_key;
  // A care-of word before the first marker, and after it.
  bool care_of_before = false, care_of_after = false;
  ForEachWord(name, [&](std::string_view word) {
    const NameWord known = LookUpWord(word);
    const std::uint8_t kinds = known.kinds;
    if (marker == std::string::npos && (kinds & kTradeNameMarker) != 0) {
      marker = static_cast<std::size_t>(word.data() - name.data());
      marker_key = known.key;
    }
    if ((kinds & kCareOfWord) != 0)
      (marker == std::string::npos ? care_of_before : care_of_after) = true;
    return true;
  });
  std::size_t end = marker == std::string::npos ? 0 : marker;
  while (end > 0 && static_cast<unsigned char>(name[end - 1]) < 0x80 &&
         !IsAsciiLetter(name[end - 1]) && !IsAsciiDigit(name[end - 1])) {
    --end;
  }
  if (marker != std::string::npos && end == 0) {
    sent.notes |= kNoteNoLegalName;  // the name stays, to be checked
  } else if (marker != std::string::npos) {
    sent.trade_marker = marker_key;
    name.resize(end);
    care_of_after = false;  // left out with the trade name
  }
  if (care_of_before || care_of_after) sent.notes |= kNoteCareOf;
}

// `words` with one space between them, into `joined`.
template <typename Words>
void JoinWords(const Words& words, std::string& joined) {
  joined.clear();
  for (const std::string_view word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
}

// At most kMost words of one side of a comma, held without allocating.
struct CommaSide {
  static constexpr std::size_t kMost = 3;
  std::array<std::string_view, kMost> words{};
  std::size_t count = 0;  // kMost + 1: more than kMost
  const std::string_view* begin() const { return words.data(); }
  const std::string_view* end() const { return words.data() + std::min(count, kMost); }
};

// "SMITH, JOHN A" on an SSN row becomes "JOHN A SMITH": the service takes
// the last word of a person's name as the last name.
void PutFirstNameFirst(std::string& name, std::string_view type, SentName& sent) {
  if (type != "2" && type != "3") return;
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos || name.find(',', comma + 1) != std::string::npos) return;
  if (std::any_of(name.begin(), name.end(), IsAsciiDigit)) return;
  CommaSide before, after;
  bool business = false, suffix_after = false;
  const auto collect = [&](CommaSide& side, bool is_after) {
    return [&side, &business, &suffix_after, is_after](std::string_view word) {
      if (side.count == CommaSide::kMost) {
        ++side.count;  // too many: the rest need no look
        return false;
      }
      const std::uint8_t kinds = KindsOfWord(word);
      business = business || (kinds & kBusinessWord) != 0;
      suffix_after = suffix_after || (is_after && (kinds & kSuffixWord) != 0);
      side.words[side.count++] = word;
      return true;
    };
  };
  const std::string_view text = name;
  ForEachWord(text.substr(0, comma), collect(before, false));
  if (before.count == 0 || before.count > CommaSide::kMost) return;
  ForEachWord(text.substr(comma + 1), collect(after, true));
  if (after.count == 0 || after.count > CommaSide::kMost || business) return;
  if (type == "3" || suffix_after) {
    sent.notes |= kNoteLastFirstKept;
    return;
  }
  // The views are into `name`: joined before it is replaced.
  std::string& joined = sent.scratch;
  joined.clear();
  for (const std::string_view word : after) joined.append(word).append(" ");
  for (const std::string_view word : before) joined.append(word).append(" ");
  joined.pop_back();
  name.swap(joined);
  sent.reordered = true;
}

// Makes accented letters plain and every other character outside the name
// alphabet one space, collecting those characters in `sent.invalid`.
void MakeLettersPlain(std::string_view name, std::string& out, SentName& sent) {
  out.clear();
  bool after_letter = false;  // a combining mark here belongs to a letter
  for (std::size_t at = 0; at < name.size();) {
    if (InAlphabet(name[at])) {
      out += name[at];
      after_letter = IsAsciiLetter(name[at]);
      ++at;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = std::max<std::size_t>(DecodeUtf8(name, at, c), 1);
    const std::string_view character = name.substr(at, length);
    at += length;
    if (length > 1 && after_letter && IsCombiningMark(c)) {
      sent.accented = true;  // the letter before it is already written
      continue;
    }
    if (length > 1 && AppendPlainLetters(c, out)) {
      sent.accented = true;
      after_letter = true;
      continue;
    }
    out += ' ';  // one space for the whole character
    sent.invalid += character;
    after_letter = false;
  }
}

// An SSN row's name past kMaxNameLength without its middle words, nearest
// the last name first: the service matches the last name, which is the
// last word that is not a suffix.
void LeaveOutMiddleWords(std::string& name, SentName& sent) {
  std::vector<std::string_view>& words = sent.words;
  words.clear();
  ForEachWord(name, [&](std::string_view word) {
    words.push_back(word);
    return true;
  });
  if (words.size() < 3) return;
  std::size_t last_name = words.size() - 1;
  while (last_name > 0 && (KindsOfWord(words[last_name]) & kSuffixWord) != 0) --last_name;
  if (last_name == 0) last_name = words.size() - 1;  // all suffixes: the last word
  std::string& joined = sent.scratch;
  JoinWords(words, joined);
  while (last_name > 1 && joined.size() > kMaxNameLength) {
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(last_name - 1));
    --last_name;
    JoinWords(words, joined);
  }
  name.swap(joined);  // the views are into the old name, joined before it is replaced
}

void Shorten(std::string& name, std::string_view type, SentName& sent) {
  sent.too_long = true;
  if (type == "2") LeaveOutMiddleWords(name, sent);
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  sent.shortened = name;
  name.resize(TrimRight(name).size());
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

namespace {

// Most names are capitals and single spaces: told eight bytes at a time
// (CapitalsSpaces), with a look-up only for the words short enough to stand
// for another name. 1 or 0 for such a name's answer, -1 for a name of any
// other byte.
int PlainCapitalsSentAsListed(std::string_view listed) {
  const std::optional<std::uint64_t> found = CapitalsSpaces(listed);
  if (!found) return -1;
  std::uint64_t spaces = *found;
  std::size_t start = 0;
  const auto stands_for_another_name = [&](std::size_t end) {
    const std::size_t size = end - start;
    if (size > kMostShortKeyCharacters) return false;
    std::uint32_t packed = 0;
    for (std::size_t k = start; k < end; ++k) {
      packed = packed << 8 | static_cast<unsigned char>(listed[k]);
    }
    return (KindsOfShortKey(packed) & (kTradeNameMarker | kCareOfWord)) != 0;
  };
  for (; spaces != 0; spaces &= spaces - 1) {
    const auto end = static_cast<std::size_t>(std::countr_zero(spaces));
    // An empty word: two spaces.
    if (end == start || stands_for_another_name(end)) return 0;
    start = end + 1;
  }
  return stands_for_another_name(listed.size()) ? 0 : 1;
}

}  // namespace

bool IsSentAsListed(std::string_view listed) {
  if (listed.empty() || listed.size() > kMaxNameLength || listed.front() == ' ' ||
      listed.back() == ' ') {
    return false;
  }
  if (const int plain = PlainCapitalsSentAsListed(listed); plain >= 0) return plain == 1;
  // One scan: the characters, the single spaces, and each word's key,
  // packed as it is read, for the words that stand for another name. What a
  // space finds is gathered without a branch, and told at the end.
  std::uint32_t packed = 0;
  std::size_t key_size = 0, word_start = 0;
  bool refused = false;
  for (std::size_t at = 0; at < listed.size(); ++at) {
    const char kind = kListedBytes[static_cast<unsigned char>(listed[at])];
    if (kind > kOtherInAlphabet) {                              // a letter or digit: most bytes
      packed = packed << 8 | static_cast<unsigned char>(kind);  // the last four are kept
      ++key_size;
      continue;
    }
    if (kind == kOtherInAlphabet) continue;
    if (kind != kListedSpace) return false;
    // A space: the word before it ends (an empty one: two spaces).
    refused |= (at == word_start) | StandsForAnotherName(packed, key_size);
    word_start = at + 1;
    packed = 0;
    key_size = 0;
  }
  return !refused && !StandsForAnotherName(packed, key_size);
}

void MakeSentName(std::string_view listed, std::string_view type, SentName& sent) {
  std::string& name = sent.name;
  name.clear();
  sent.trade_marker = {};
  sent.reordered = false;
  sent.invalid.clear();
  sent.accented = false;
  sent.too_long = false;
  sent.shortened.clear();
  sent.notes = 0;

  if (IsAscii(listed)) {
    name.assign(listed);
  } else {
    AppendPlainPunctuation(listed, name);
  }
  TrimInPlace(name);
  // What the words say is read before punctuation goes: "D/B/A" and "C/O"
  // hold a character the service does not take, and the comma of "LAST,
  // FIRST" is punctuation.
  ReadNameWords(name, sent);
  PutFirstNameFirst(name, type, sent);
  CleanPunctuation(name);
  TrimInPlace(name);

  if (HasInvalidNameChar(name)) {
    std::string& plain = sent.scratch;
    MakeLettersPlain(name, plain, sent);
    // The service rejects names with leading or trailing spaces, so trim
    // again once the invalid characters have become spaces.
    TrimInPlace(plain);
    name.swap(plain);
  }
  if (name.size() > kMaxNameLength) Shorten(name, type, sent);
}

std::string NameToSend(std::string_view listed, std::string_view type) {
  if (IsSentAsListed(listed)) return std::string(listed);
  SentName sent;
  MakeSentName(listed, type, sent);
  return std::move(sent.name);
}

}  // namespace kestrin
