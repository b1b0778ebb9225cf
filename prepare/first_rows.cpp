#include "prepare/first_rows.h"

#include "common/input/input_limits.h"
#include "common/system/huge_pages.h"

namespace kestrin {

static_assert(kMaxListRows <= 0xFFFFFFFFu, "a row's place fits 32 bits");

struct KeptSortRoom::Room {
  std::vector<KeyedRow> rooms[2];  // a sort's keys and its scratch
};

namespace {

thread_local KeptSortRoom::Room* kept_room = nullptr;

}  // namespace

KeptSortRoom::KeptSortRoom() : room_(std::make_unique<Room>()), outer_(kept_room) {
  kept_room = room_.get();
}

KeptSortRoom::~KeptSortRoom() { kept_room = outer_; }

std::vector<KeyedRow> KeyRoom(std::size_t count) {
  std::vector<KeyedRow> room;
  if (kept_room != nullptr) {
    for (std::vector<KeyedRow>& kept : kept_room->rooms) {
      if (kept.capacity() >= count) {
        room = std::move(kept);
        kept = {};
        room.clear();
        return room;
      }
    }
  }
  ReserveLarge(room, count);
  return room;
}

void KeepRoom(std::vector<KeyedRow>&& room) {
  if (kept_room == nullptr) return;
  // In the place of the smaller one kept.
  std::vector<KeyedRow>* smaller = &kept_room->rooms[0];
  if (kept_room->rooms[1].capacity() < smaller->capacity()) smaller = &kept_room->rooms[1];
  if (room.capacity() > smaller->capacity()) *smaller = std::move(room);
}

void KeepMaybeRepeated(std::vector<KeyedRow>& keys) {
  // Eight places a row or more, up to 2^23 (two bits each: two mebibytes).
  int bits = 10;
  while (bits < 23 && (std::size_t{1} << bits) < 8 * keys.size()) ++bits;
  // The key's bits mixed, so keys that differ only in their high bits (or
  // only in their low ones) fall apart.
  const auto place_of = [bits](std::uint32_t key) {
    return static_cast<std::uint32_t>(key * 0x9E3779B1u) >> (32 - bits);
  };
  // Each word of places seen beside the word of those seen again, so that
  // a row's look is one line of the cache.
  std::vector<std::uint64_t> words(std::size_t{2} << (bits - 6));
  for (const KeyedRow& keyed : keys) {
    const std::uint32_t place = place_of(keyed.key);
    const std::uint64_t bit = std::uint64_t{1} << (place % 64);
    std::uint64_t* seen = &words[std::size_t{place / 64} * 2];
    seen[1] |= seen[0] & bit;
    seen[0] |= bit;
  }
  std::size_t kept = 0;
  for (const KeyedRow& keyed : keys) {
    const std::uint32_t place = place_of(keyed.key);
    if ((words[std::size_t{place / 64} * 2 + 1] >> (place % 64) & 1) != 0) keys[kept++] = keyed;
  }
  keys.resize(kept);
}

void SortByKey(std::vector<KeyedRow>& rows, std::vector<KeyedRow>& scratch) {
  // Three passes of 11, 11 and 10 bits: 2,048 places a pass, whose counts
  // stay in the cache.
  constexpr int kPasses = 3, kBits = 11;
  constexpr std::uint32_t kPlaces = 1u << kBits, kMask = kPlaces - 1;
  // Each pass's counts, from one look at every key.
  std::vector<std::array<std::uint32_t, kPlaces>> counts(kPasses);
  for (const KeyedRow& keyed : rows) {
    for (int pass = 0; pass < kPasses; ++pass) ++counts[pass][keyed.key >> (kBits * pass) & kMask];
  }
  ReserveLarge(scratch, rows.size());
  scratch.resize(rows.size());  // not filled: a KeyedRow is made without a value
  for (int pass = 0; pass < kPasses; ++pass) {
    std::array<std::uint32_t, kPlaces>& places = counts[pass];
    // A part of the key that all keys share orders nothing.
    bool shared = false;
    for (const std::uint32_t count : places) shared = shared || count == rows.size();
    if (shared) continue;
    std::uint32_t next = 0;
    for (std::uint32_t& place : places) next += std::exchange(place, next);
    for (const KeyedRow& keyed : rows) {
      scratch[places[keyed.key >> (kBits * pass) & kMask]++] = keyed;
    }
    rows.swap(scratch);
  }
}

}  // namespace kestrin
