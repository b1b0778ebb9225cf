#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// What a word of a payee name says about the name. A word may be of several
// kinds; most words are of none.
enum NameWordKind : std::uint8_t {
  kTitleWord = 1 << 0,        // MR, DR, ...: a person's title before the name
  kSuffixWord = 1 << 1,       // JR, III, ESQ, ...: after a person's last name
  kBusinessWord = 1 << 2,     // LLC, INC, TRUST, ...: a business's or an estate's name
  kTradeNameMarker = 1 << 3,  // DBA, D/B/A, T/A, AKA, FKA: a trade name follows
  kCareOfWord = 1 << 4,       // C/O, ATTN, FBO: the name of someone else follows
};

// The form a word is compared in: its ASCII letters in upper case, its
// digits and any "/", nothing else ("d.b.a." gives "DBA", "C/O:" gives
// "C/O", "L.L.C.," gives "LLC").
std::string WordKey(std::string_view word);

// A word as the table of name words knows it: its key as the table holds it
// ("DBA" for "d.b.a.") and its kinds (NameWordKind bits); "" and 0 for most
// words.
struct NameWord {
  std::string_view key;
  std::uint8_t kinds = 0;
};

// The longest key of the table: a word with a longer key is none of its.
inline constexpr std::size_t kLongestWordKey = 12;
inline constexpr std::size_t kPaddedKeyBytes = 16;
static_assert(kLongestWordKey <= kPaddedKeyBytes);

// A word's key as a scan builds it, a character at a time (KeyOf of each of
// the word's bytes, of which 0 adds nothing), padded with zeros: what the
// table compares at once.
struct ScannedKey {
  std::array<char, kPaddedKeyBytes> characters{};
  std::size_t size = 0;
  bool too_long = false;  // more than kLongestWordKey characters: no word of the table

  void Add(char key_character) {
    if (key_character == 0) return;
    if (size == kLongestWordKey) {
      too_long = true;
      return;
    }
    characters[size++] = key_character;
  }
};

// The table's entry for `word`, by its key: one scan of the word and one
// hash, without building a string.
NameWord LookUpWord(std::string_view word);
// The table's entry for a word whose key (WordKey) is `key`.
NameWord LookUpKey(std::string_view key);
NameWord LookUpKey(const ScannedKey& key);

// The kinds of a word (NameWordKind bits), by its key: 0 for most words.
inline std::uint8_t KindsOfWord(std::string_view word) { return LookUpWord(word).kinds; }

// The key character of `c` (WordKey): an ASCII letter upper-cased, a digit or
// "/"; 0 for a character the key leaves out.
constexpr char KeyCharacter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/') return c;
  return 0;
}

// KeyCharacter of every byte, for scans that look once a byte.
inline constexpr std::array<char, 256> kKeyCharacters = [] {
  std::array<char, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    table[c] = KeyCharacter(static_cast<char>(static_cast<unsigned char>(c)));
  }
  return table;
}();
inline char KeyOf(char c) { return kKeyCharacters[static_cast<unsigned char>(c)]; }

// A key of at most kMostShortKeyCharacters characters packed one byte a
// character, the last in the lowest byte, for a scan that builds the key as
// it goes (packed = packed << 8 | c): "DBA" is 'D' << 16 | 'B' << 8 | 'A'.
inline constexpr std::size_t kMostShortKeyCharacters = 4;
// The kinds of the word whose key, packed, is `packed` (0 for a word of no
// key, or a longer one). Every trade-name marker and care-of word without a
// "/" has a key this short (checked where the table is), so a name holding
// no "/" stands for another name only through a word this short. One look,
// without a branch.
std::uint8_t KindsOfShortKey(std::uint32_t packed);

// For a name of fewer than 64 bytes, every one a capital letter or a space
// (most names), the positions of its spaces, bit k for byte k; nullopt for
// any other name. Told sixteen bytes at a time (eight where there is no
// SSE2, and for a name shorter than sixteen).
std::optional<std::uint64_t> CapitalsSpaces(std::string_view name);

// True for the white space that separates the words of a name.
inline bool IsWordSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Calls `visit(word)` for each word of `name` in turn: the runs of
// characters between white space. Stops early when `visit` returns false.
template <typename Visit>
void ForEachWord(std::string_view name, Visit&& visit) {
  std::size_t at = 0;
  while (at < name.size()) {
    while (at < name.size() && IsWordSpace(name[at])) ++at;
    const std::size_t start = at;
    while (at < name.size() && !IsWordSpace(name[at])) ++at;
    if (at > start && !visit(name.substr(start, at - start))) return;
  }
}

}  // namespace kestrin
