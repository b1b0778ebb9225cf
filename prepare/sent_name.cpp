#include "prepare/sent_name.h"

#include <algorithm>
#include <array>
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

// Whether a word of a clean name may stand for another name: a trade-name
// marker or a care-of word. Those a clean name (no "/") can hold have three
// or four letters, the first A, D or F, so most words need no look-up.
bool StandsForAnotherName(std::string_view word, std::size_t letters, char first) {
  return letters >= 3 && letters <= 4 && (first == 'A' || first == 'D' || first == 'F') &&
         (KindsOfWord(word) & (kTradeNameMarker | kCareOfWord)) != 0;
}

// Leaves out a trade name: the name before the first trade-name marker,
// without the spaces and punctuation before the marker. Notes a care-of word
// in what is left. One look-up a word: names have many.
void ReadNameWords(std::string& name, SentName& sent) {
  std::size_t marker = std::string::npos;
  std::string_view marker_word;
  // A care-of word before the first marker, and after it.
  bool care_of_before = false, care_of_after = false;
  ForEachWord(name, [&](std::string_view word) {
    const std::uint8_t kinds = KindsOfWord(word);
    if (marker == std::string::npos && (kinds & kTradeNameMarker) != 0) {
      marker = static_cast<std::size_t>(word.data() - name.data());
      marker_word = word;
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
    sent.trade_marker = WordKey(marker_word);
    name.resize(end);
    care_of_after = false;  // left out with the trade name
  }
  if (care_of_before || care_of_after) sent.notes |= kNoteCareOf;
}

std::string JoinWords(const std::vector<std::string_view>& words) {
  std::string joined;
  for (const std::string_view word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// "SMITH, JOHN A" on an SSN row becomes "JOHN A SMITH": the service takes
// the last word of a person's name as the last name.
void PutFirstNameFirst(std::string& name, std::string_view type, SentName& sent) {
  if (type != "2" && type != "3") return;
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos || name.find(',', comma + 1) != std::string::npos) return;
  if (std::any_of(name.begin(), name.end(), IsAsciiDigit)) return;
  std::vector<std::string_view> before, after;
  bool business = false, suffix_after = false;
  const auto collect = [&](std::vector<std::string_view>& words, bool is_after) {
    return [&words, &business, &suffix_after, is_after](std::string_view word) {
      const std::uint8_t kinds = KindsOfWord(word);
      business = business || (kinds & kBusinessWord) != 0;
      suffix_after = suffix_after || (is_after && (kinds & kSuffixWord) != 0);
      words.push_back(word);
      return words.size() <= 3;
    };
  };
  const std::string_view text = name;
  ForEachWord(text.substr(0, comma), collect(before, false));
  ForEachWord(text.substr(comma + 1), collect(after, true));
  if (before.empty() || before.size() > 3 || after.empty() || after.size() > 3 || business) return;
  if (type == "3" || suffix_after) {
    sent.notes |= kNoteLastFirstKept;
    return;
  }
  after.insert(after.end(), before.begin(), before.end());
  name = JoinWords(after);  // its views are into `name`: joined before it is replaced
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
std::string WithoutMiddleWords(std::string_view name) {
  std::vector<std::string_view> words;
  ForEachWord(name, [&](std::string_view word) {
    words.push_back(word);
    return true;
  });
  if (words.size() < 3) return std::string(name);
  std::size_t last_name = words.size() - 1;
  while (last_name > 0 && (KindsOfWord(words[last_name]) & kSuffixWord) != 0) --last_name;
  if (last_name == 0) last_name = words.size() - 1;  // all suffixes: the last word
  std::string joined = JoinWords(words);
  while (last_name > 1 && joined.size() > kMaxNameLength) {
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(last_name - 1));
    --last_name;
    joined = JoinWords(words);
  }
  return joined;
}

void Shorten(std::string& name, std::string_view type, SentName& sent) {
  sent.too_long = true;
  if (type == "2") name = WithoutMiddleWords(name);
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

bool IsSentAsListed(std::string_view listed) {
  if (listed.empty() || listed.size() > kMaxNameLength || listed.front() == ' ' ||
      listed.back() == ' ') {
    return false;
  }
  // One scan: the characters, the single spaces, and each word's letters.
  std::size_t word_start = 0, letters = 0;
  char first = 0;
  for (std::size_t at = 0; at <= listed.size(); ++at) {
    if (at == listed.size() || listed[at] == ' ') {
      if (at > 0 && listed[at - 1] == ' ') return false;  // two spaces
      if (StandsForAnotherName(listed.substr(word_start, at - word_start), letters, first)) {
        return false;
      }
      word_start = at + 1;
      letters = 0;
      continue;
    }
    const char c = listed[at];
    if (!InAlphabet(c)) return false;
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
      if (letters++ == 0) first = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return true;
}

void MakeSentName(std::string_view listed, std::string_view type, SentName& sent) {
  std::string& name = sent.name;
  name.clear();
  sent.trade_marker.clear();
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
    std::string plain;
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
