#include "prepare/name_words.h"

#include <array>
#include <cstddef>

namespace kestrin {
namespace {

// The words the name pass and the name warnings look for, by key, in the
// order of the keys (which keeps each key once). A word the
// service would read as part of a person's name on an SSN row, but which
// says the payee is a business, a trust or an estate, is a business word.
constexpr std::array<NameWord, 48> kNameWords = {{
    {"AKA", kTradeNameMarker},
    {"ASSOCIATES", kBusinessWord},
    {"ASSOCIATION", kBusinessWord},
    {"ATTN", kCareOfWord},
    {"BANK", kBusinessWord},
    {"C/O", kCareOfWord},
    {"CO", kBusinessWord},
    {"COMPANY", kBusinessWord},
    {"CORP", kBusinessWord},
    {"CORPORATION", kBusinessWord},
    {"CPA", kSuffixWord},
    {"D/B/A", kTradeNameMarker},
    {"DBA", kTradeNameMarker},
    {"DR", kTitleWord},
    {"ENTERPRISES", kBusinessWord},
    {"ESQ", kSuffixWord},
    {"ESTATE", kBusinessWord},
    {"FBO", kCareOfWord},
    {"FKA", kTradeNameMarker},
    {"FOUNDATION", kBusinessWord},
    {"FUND", kBusinessWord},
    {"GROUP", kBusinessWord},
    {"HOLDINGS", kBusinessWord},
    {"II", kSuffixWord},
    {"III", kSuffixWord},
    {"INC", kBusinessWord},
    {"INCORPORATED", kBusinessWord},
    {"IV", kSuffixWord},
    {"JR", kSuffixWord},
    {"LIMITED", kBusinessWord},
    {"LLC", kBusinessWord},
    {"LLP", kBusinessWord},
    {"LTD", kBusinessWord},
    {"MD", kSuffixWord},
    {"MISS", kTitleWord},
    {"MR", kTitleWord},
    {"MRS", kTitleWord},
    {"MS", kTitleWord},
    {"PARTNERS", kBusinessWord},
    {"PARTNERSHIP", kBusinessWord},
    {"PHD", kSuffixWord},
    {"PLLC", kBusinessWord},
    {"PROF", kTitleWord},
    {"REV", kTitleWord},
    {"SERVICES", kBusinessWord},
    {"SR", kSuffixWord},
    {"T/A", kTradeNameMarker},
    {"TRUST", kBusinessWord},
}};
// A size above the entries' count leaves empty keys at the end, which the
// order check refuses as well.
constexpr bool kKeysInOrder = [] {
  for (std::size_t i = 1; i < kNameWords.size(); ++i) {
    if (!(kNameWords[i - 1].key < kNameWords[i].key)) return false;
  }
  return true;
}();
static_assert(kKeysInOrder, "kNameWords must be sorted by key");

constexpr std::size_t kLongestKey = kLongestWordKey;  // INCORPORATED
constexpr std::size_t kShortestKey = 2;               // CO, DR, ...
constexpr bool kKeySizesRight = [] {
  for (const NameWord& word : kNameWords) {
    if (word.key.size() < kShortestKey || word.key.size() > kLongestKey) return false;
  }
  return true;
}();
static_assert(kKeySizesRight, "kLongestKey and kShortestKey must bound the keys");

// A hash of a key by its size and three of its characters, which tell the
// table's keys nearly all apart, so a look-up costs the same for any word.
constexpr std::uint32_t HashOfKey(const char* key, std::size_t size) {
  std::uint32_t hash = static_cast<std::uint32_t>(size) * 0x9E3779B1u;
  hash ^= static_cast<unsigned char>(key[0]) * 0x85EBCA77u;
  hash ^= static_cast<unsigned char>(key[1]) * 0xC2B2AE3Du;
  hash ^= static_cast<unsigned char>(key[size - 1]) * 0x27D4EB2Fu;
  return hash ^ (hash >> 15);
}

// An open-addressing table of the words, built at compile time: names have
// many words, and each is looked up, so one hash and one comparison a word
// instead of a binary search. Each slot holds an entry's index plus one, or 0.
constexpr std::size_t kSlotCount = 128;  // a power of two, well above the words' count
static_assert(kNameWords.size() * 2 <= kSlotCount);

constexpr std::array<std::uint8_t, kSlotCount> MakeSlots() {
  std::array<std::uint8_t, kSlotCount> slots{};
  for (std::size_t i = 0; i < kNameWords.size(); ++i) {
    const std::string_view key = kNameWords[i].key;
    std::size_t slot = HashOfKey(key.data(), key.size()) & (kSlotCount - 1);
    while (slots[slot] != 0) slot = (slot + 1) & (kSlotCount - 1);
    slots[slot] = static_cast<std::uint8_t>(i + 1);
  }
  return slots;
}
constexpr std::array<std::uint8_t, kSlotCount> kSlots = MakeSlots();

// The keys of at most kMostShortKeyCharacters characters, packed, in a table
// of their own: a clean name's words are looked up as its scan reads them.
constexpr std::uint32_t PackKey(std::string_view key) {
  std::uint32_t packed = 0;
  for (const char c : key) packed = packed << 8 | static_cast<unsigned char>(c);
  return packed;
}

constexpr std::size_t kShortSlotCount = 64;
constexpr std::size_t ShortSlotOf(std::uint32_t packed) {
  return (packed * 0x9E3779B1u) >> 26;  // the top 6 bits: 64 slots
}
static_assert(kShortSlotCount == std::size_t{1} << 6);

struct ShortSlot {
  std::uint32_t packed = 0;  // 0: empty (no key is empty)
  std::uint8_t kinds = 0;
};

constexpr std::array<ShortSlot, kShortSlotCount> MakeShortSlots() {
  std::array<ShortSlot, kShortSlotCount> slots{};
  for (const NameWord& word : kNameWords) {
    if (word.key.size() > kMostShortKeyCharacters) continue;
    const std::uint32_t packed = PackKey(word.key);
    std::size_t slot = ShortSlotOf(packed);
    while (slots[slot].packed != 0) slot = (slot + 1) & (kShortSlotCount - 1);
    slots[slot] = {packed, word.kinds};
  }
  return slots;
}
constexpr std::array<ShortSlot, kShortSlotCount> kShortSlots = MakeShortSlots();

// What KindsOfShortKey promises: no marker or care-of word without a "/"
// is longer.
constexpr bool kShortMarkers = [] {
  for (const NameWord& word : kNameWords) {
    if ((word.kinds & (kTradeNameMarker | kCareOfWord)) == 0) continue;
    if (word.key.find('/') == std::string_view::npos && word.key.size() > kMostShortKeyCharacters) {
      return false;
    }
  }
  return true;
}();
static_assert(kShortMarkers, "a marker without a slash must have a short key");

}  // namespace

std::string WordKey(std::string_view word) {
  std::string key;
  for (const char c : word) {
    if (const char k = KeyOf(c); k != 0) key += k;
  }
  return key;
}

NameWord LookUpWord(std::string_view word) {
  // The key is built in place, and a word with more key characters than the
  // longest key is none.
  char key[kLongestKey];
  std::size_t size = 0;
  for (const char c : word) {
    const char k = KeyOf(c);
    if (k == 0) continue;
    if (size == kLongestKey) return {};
    key[size++] = k;
  }
  return LookUpKey({key, size});
}

NameWord LookUpKey(std::string_view wanted) {
  if (wanted.size() < kShortestKey || wanted.size() > kLongestKey) return {};
  for (std::size_t slot = HashOfKey(wanted.data(), wanted.size()) & (kSlotCount - 1);
       kSlots[slot] != 0; slot = (slot + 1) & (kSlotCount - 1)) {
    const NameWord& entry = kNameWords[kSlots[slot] - 1];
    if (entry.key == wanted) return entry;
  }
  return {};
}

std::uint8_t KindsOfShortKey(std::uint32_t packed) {
  for (std::size_t slot = ShortSlotOf(packed); kShortSlots[slot].packed != 0;
       slot = (slot + 1) & (kShortSlotCount - 1)) {
    if (kShortSlots[slot].packed == packed) return kShortSlots[slot].kinds;
  }
  return 0;
}

}  // namespace kestrin
