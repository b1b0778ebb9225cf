#include "prepare/name_words.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

// A key's size and three of its characters in one number, which tell the
// table's keys apart (checked below), so that a hash of it can be perfect.
constexpr std::uint32_t MixOfKey(const char* key, std::size_t size) {
  return static_cast<std::uint32_t>(size) | std::uint32_t{static_cast<unsigned char>(key[0])} << 8 |
         std::uint32_t{static_cast<unsigned char>(key[1])} << 16 |
         std::uint32_t{static_cast<unsigned char>(key[size - 1])} << 24;
}

// Tables of the words built at compile time with a hash that gives every key
// a slot of its own: a look-up is one multiplication and one comparison,
// whatever the word, and takes no branch that depends on it (names have many
// words, each looked up, and a branch the processor guesses wrong costs more
// than the look-up).
template <std::size_t kBits, std::size_t kCount, typename KeyOf>
constexpr std::uint32_t PerfectSeed(KeyOf key_of) {
  for (std::uint32_t seed = 0x9E3779B1u, tries = 0; tries < 100000; ++tries, seed += 0x3C6EF372u) {
    std::array<bool, std::size_t{1} << kBits> taken{};
    bool perfect = true;
    for (std::size_t i = 0; i < kCount && perfect; ++i) {
      const std::size_t slot = (key_of(i) * (seed | 1u)) >> (32 - kBits);
      perfect = !taken[slot];
      taken[slot] = true;
    }
    if (perfect) return seed | 1u;
  }
  return 0;
}

constexpr std::size_t kSlotBits = 8;  // 256 slots for the 48 words
constexpr std::uint32_t kSeed = PerfectSeed<kSlotBits, kNameWords.size()>(
    [](std::size_t i) { return MixOfKey(kNameWords[i].key.data(), kNameWords[i].key.size()); });
static_assert(kSeed != 0, "no perfect hash of the words' keys: add bits to kSlotBits");

constexpr std::size_t SlotOf(std::uint32_t mix) { return (mix * kSeed) >> (32 - kSlotBits); }

// A slot: the word's key padded with zeros, compared eight bytes at a time.
struct Slot {
  std::array<char, kPaddedKeyBytes> key{};
  std::uint8_t word = 0;  // the entry's index plus one; 0: empty
};

constexpr std::array<Slot, std::size_t{1} << kSlotBits> MakeSlots() {
  std::array<Slot, std::size_t{1} << kSlotBits> slots{};
  for (std::size_t i = 0; i < kNameWords.size(); ++i) {
    const std::string_view key = kNameWords[i].key;
    Slot& slot = slots[SlotOf(MixOfKey(key.data(), key.size()))];
    for (std::size_t k = 0; k < key.size(); ++k) slot.key[k] = key[k];
    slot.word = static_cast<std::uint8_t>(i + 1);
  }
  return slots;
}
constexpr std::array<Slot, std::size_t{1} << kSlotBits> kSlots = MakeSlots();

// The keys of at most kMostShortKeyCharacters characters, packed, in a table
// of their own: a clean name's words are looked up as its scan reads them.
constexpr std::uint32_t PackKey(std::string_view key) {
  std::uint32_t packed = 0;
  for (const char c : key) packed = packed << 8 | static_cast<unsigned char>(c);
  return packed;
}

constexpr std::array<NameWord, kNameWords.size()> ShortWords() {
  std::array<NameWord, kNameWords.size()> words{};
  std::size_t count = 0;
  for (const NameWord& word : kNameWords) {
    if (word.key.size() <= kMostShortKeyCharacters) words[count++] = word;
  }
  return words;
}
constexpr std::array<NameWord, kNameWords.size()> kShortWords = ShortWords();
constexpr std::size_t kShortWordCount = [] {
  std::size_t count = 0;
  while (count < kShortWords.size() && !kShortWords[count].key.empty()) ++count;
  return count;
}();

constexpr std::size_t kShortSlotBits = 7;  // 128 slots for the short keys
constexpr std::uint32_t kShortSeed = PerfectSeed<kShortSlotBits, kShortWordCount>(
    [](std::size_t i) { return PackKey(kShortWords[i].key); });
static_assert(kShortSeed != 0, "no perfect hash of the short keys: add bits to kShortSlotBits");

constexpr std::size_t ShortSlotOf(std::uint32_t packed) {
  return (packed * kShortSeed) >> (32 - kShortSlotBits);
}

struct ShortSlot {
  std::uint32_t packed = 0;  // 0 where empty, which matches only a packed 0, of kinds 0
  std::uint8_t kinds = 0;
};

constexpr std::array<ShortSlot, std::size_t{1} << kShortSlotBits> MakeShortSlots() {
  std::array<ShortSlot, std::size_t{1} << kShortSlotBits> slots{};
  for (std::size_t i = 0; i < kShortWordCount; ++i) {
    const std::uint32_t packed = PackKey(kShortWords[i].key);
    slots[ShortSlotOf(packed)] = {packed, kShortWords[i].kinds};
  }
  return slots;
}
constexpr std::array<ShortSlot, std::size_t{1} << kShortSlotBits> kShortSlots = MakeShortSlots();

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
  ScannedKey key;
  for (const char c : word) key.Add(KeyOf(c));
  return LookUpKey(key);
}

NameWord LookUpKey(std::string_view key) {
  if (key.size() > kLongestKey) return {};
  ScannedKey padded;
  for (const char c : key) padded.Add(c);
  return LookUpKey(padded);
}

NameWord LookUpKey(const ScannedKey& key) {
  // A key too short or too long is none: its mix then finds a slot whose key
  // differs, or an empty one.
  if (key.size < kShortestKey || key.too_long) return {};
  const Slot& slot = kSlots[SlotOf(MixOfKey(key.characters.data(), key.size))];
  const auto eight = [](const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  };
  const bool same = ((eight(slot.key.data()) ^ eight(key.characters.data())) |
                     (eight(slot.key.data() + 8) ^ eight(key.characters.data() + 8))) == 0;
  return same && slot.word != 0 ? kNameWords[slot.word - 1] : NameWord{};
}

namespace {

std::uint64_t Load(const char* bytes, std::size_t size) {
  std::uint64_t loaded = 0;
  std::memcpy(&loaded, bytes, size);
  return loaded;
}

// The high bit of each byte of `bytes` that is a space, or 0 when a byte is
// neither a space nor a capital (or past 0x7F), over the bytes `valid` holds
// the high bits of. Exact: no carry or borrow crosses a byte of ASCII.
std::optional<std::uint64_t> SpacesAmongCapitals(std::uint64_t bytes, std::uint64_t valid) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Fu;
  const std::uint64_t capital =
      (bytes + (0x80 - 'A') * kOnes) & ~(bytes + (0x80 - 'Z' - 1) * kOnes);
  const std::uint64_t not_space = bytes ^ (' ' * kOnes);
  const std::uint64_t space = ~(((not_space & kLow) + kLow) | not_space) & kHigh;
  if ((bytes & kHigh) != 0 || ((capital | space) & valid) != valid) return std::nullopt;
  // Each byte's high bit gathered into one byte, byte k's as bit k.
  return ((space & valid) >> 7) * 0x0102040810204080u >> 56;
}

#if defined(__SSE2__) || defined(_M_X64)
// Of sixteen bytes, those that are capitals or spaces and those that are
// spaces, bit k for byte k.
struct CapitalsAndSpaces {
  unsigned either, spaces;
};
CapitalsAndSpaces SixteenCapitalsSpaces(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // 'A' to 'Z' moved to the lowest 26 signed bytes: one compare.
  const __m128i capital = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(0x80 - 'A')),
                                         _mm_set1_epi8(static_cast<char>(-128 + 26)));
  const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
  return {static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(capital, space))),
          static_cast<unsigned>(_mm_movemask_epi8(space))};
}
#endif

}  // namespace

std::optional<std::uint64_t> CapitalsSpaces(std::string_view name) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::size_t size = name.size();
  if (size >= 64) return std::nullopt;
  std::uint64_t spaces = 0;
  std::size_t at = 0;
#if defined(__SSE2__) || defined(_M_X64)
  // Sixteen bytes at a time, and the last bytes of a name of sixteen or more
  // as the last sixteen, of which those already looked at are shifted out.
  if (size >= 16) {
    for (; at + 16 <= size; at += 16) {
      const CapitalsAndSpaces found = SixteenCapitalsSpaces(name.data() + at);
      if (found.either != 0xFFFFu) return std::nullopt;
      spaces |= std::uint64_t{found.spaces} << at;
    }
    const std::size_t left = size - at;
    if (left == 0) return spaces;
    const CapitalsAndSpaces found = SixteenCapitalsSpaces(name.data() + size - 16);
    if (found.either >> (16 - left) != (1u << left) - 1) return std::nullopt;
    return spaces | std::uint64_t{found.spaces >> (16 - left)} << at;
  }
#endif
  for (; at + 8 <= size; at += 8) {
    const auto found = SpacesAmongCapitals(Load(name.data() + at, 8), kHigh);
    if (!found) return std::nullopt;
    spaces |= *found << at;
  }
  const std::size_t left = size - at;
  if (left == 0) return spaces;
  // The last bytes without a call to copy them or a loop: the name's last
  // eight, of which those already looked at are shifted out; or, for a name
  // shorter than eight, two loads that overlap (their common bytes agree).
  std::uint64_t bytes = 0;
  const char* data = name.data();
  if (size >= 8) {
    bytes = Load(data + size - 8, 8) >> (8 * (8 - left));
  } else if (size >= 4) {
    bytes = Load(data, 4) | Load(data + size - 4, 4) << (8 * (size - 4));
  } else {
    bytes = Load(data, 1) | Load(data + size / 2, 1) << (8 * (size / 2)) |
            Load(data + size - 1, 1) << (8 * (size - 1));
  }
  const auto found = SpacesAmongCapitals(bytes, kHigh & ((std::uint64_t{1} << (8 * left)) - 1));
  if (!found) return std::nullopt;
  return spaces | *found << at;
}

std::uint8_t KindsOfShortKey(std::uint32_t packed) {
  const ShortSlot& slot = kShortSlots[ShortSlotOf(packed)];
  return slot.packed == packed ? slot.kinds : 0;
}

}  // namespace kestrin
