#include "prepare/name_words.h"

#include <array>

namespace kestrin {
namespace {

struct NameWord {
  std::string_view key;
  std::uint8_t kinds;
};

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

constexpr std::size_t kLongestKey = 12;  // INCORPORATED

constexpr std::uint32_t kFnvBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

constexpr std::uint32_t HashOfKey(std::string_view key) {
  std::uint32_t hash = kFnvBasis;
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return hash;
}

// An open-addressing table of the words, built at compile time: names have
// many words, and each is looked up, so one hash and one comparison a word
// instead of a binary search. Each slot holds an entry's index plus one, or 0.
constexpr std::size_t kSlotCount = 128;  // a power of two, well above the words' count
static_assert(kNameWords.size() * 2 <= kSlotCount);

constexpr std::array<std::uint8_t, kSlotCount> MakeSlots() {
  std::array<std::uint8_t, kSlotCount> slots{};
  for (std::size_t i = 0; i < kNameWords.size(); ++i) {
    std::size_t slot = HashOfKey(kNameWords[i].key) & (kSlotCount - 1);
    while (slots[slot] != 0) slot = (slot + 1) & (kSlotCount - 1);
    slots[slot] = static_cast<std::uint8_t>(i + 1);
  }
  return slots;
}
constexpr std::array<std::uint8_t, kSlotCount> kSlots = MakeSlots();

bool IsKeyCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string WordKey(std::string_view word) {
  std::string key;
  for (const char c : word) {
    if (IsKeyCharacter(Upper(c))) key += Upper(c);
  }
  return key;
}

std::uint8_t KindsOfWord(std::string_view word) {
  // The key is built in place, and a word with more key characters than the
  // longest key is none.
  char key[kLongestKey];
  std::size_t size = 0;
  std::uint32_t hash = kFnvBasis;
  for (const char c : word) {
    const char upper = Upper(c);
    if (!IsKeyCharacter(upper)) continue;
    if (size == kLongestKey) return 0;
    key[size++] = upper;
    hash = (hash ^ static_cast<unsigned char>(upper)) * kFnvPrime;
  }
  const std::string_view wanted(key, size);
  for (std::size_t slot = hash & (kSlotCount - 1); kSlots[slot] != 0;
       slot = (slot + 1) & (kSlotCount - 1)) {
    const NameWord& entry = kNameWords[kSlots[slot] - 1];
    if (entry.key == wanted) return entry.kinds;
  }
  return 0;
}

}  // namespace kestrin
