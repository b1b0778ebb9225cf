/*
 * Reads named streams out of a compound file image by following linked sector numbers. Parse
 * checks the header, then loads the sector table and, through it, the directory, so the order of
 * those two steps is fixed. A stream read looks its name up in the directory tree and joins the
 * sectors of its chain, from the file itself or, for small streams, from the root's stream. The
 * object keeps only a view of the file's bytes, while the streams it returns are copies.
 */
#include "sheets/compound_file.h"

#include <algorithm>
#include <cstring>

#include "common/read_file.h"
#include "sheets/little_endian.h"

namespace kestrin::sheets {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

const Failure kDamaged{"the workbook is damaged or truncated"};

char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameName(const std::u16string& entry, std::string_view name) {
  if (entry.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Fold(entry[i]) != Fold(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

std::variant<CompoundFile, Failure> CompoundFile::Parse(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    return Failure{"not an .xls workbook"};
  }
  CompoundFile file(bytes);
  const char* header = bytes.data();
  const std::uint16_t shift = Le16(header + 0x1E);
  if (shift != 9 && shift != 12) return kDamaged;
  file.sector_size_ = 1u << shift;
  // Sector 0 starts after the header, which fills a whole 4096-byte sector.
  const std::size_t first_sector = file.sector_size_;
  if (bytes.size() <= first_sector) return kDamaged;
  // Rounds up so that a short last sector counts: 1300 bytes with 512-byte sectors give (788 +
  // 511) / 512 = 2, the second holding 276 bytes. The cap keeps both chain markers out of the
  // range of valid sector numbers.
  file.sector_count_ = static_cast<std::uint32_t>(std::min<std::size_t>(
      (bytes.size() - first_sector + file.sector_size_ - 1) / file.sector_size_, kEndOfChain - 1));
  file.mini_cutoff_ = Le32(header + 0x38);
  file.first_mini_fat_ = Le32(header + 0x3C);

  if (auto failure = file.ReadSectorTable()) return *failure;
  if (auto failure = file.ReadDirectory()) return *failure;
  // Lookups use entry 0 as the root without checking again, so it must exist and have the root's
  // type.
  if (file.entries_.empty() || file.entries_[0].type != 5) return kDamaged;
  return file;
}

// The sector table, whose own sectors are 109 in the header and the rest in
// a chain of DIFAT sectors, each ending with the next one's number.
std::optional<Failure> CompoundFile::ReadSectorTable() {
  const char* header = bytes_.data();
  const std::size_t first_sector = sector_size_;  // after the header
  const std::uint32_t fat_sectors = Le32(header + 0x2C);
  // Bounds the table by the file before memory is set aside for it.
  if (fat_sectors > sector_count_) return kDamaged;
  std::vector<std::uint32_t> fat_at;
  for (std::size_t i = 0; i < 109 && fat_at.size() < fat_sectors; ++i) {
    fat_at.push_back(Le32(header + 0x4C + 4 * i));
  }
  const std::size_t per_sector = sector_size_ / 4;
  std::uint32_t difat = Le32(header + 0x44);
  // With 512-byte sectors, each DIFAT sector gives up to 127 table sector numbers, and its 128th
  // slot is the link.
  for (std::uint32_t hops = 0; fat_at.size() < fat_sectors; ++hops) {
    if (difat >= sector_count_ || hops > sector_count_) return kDamaged;
    const std::size_t at = first_sector + std::size_t{difat} * sector_size_;
    // Unlike table and stream sectors, this one must be whole, since its link sits in the last
    // four bytes.
    if (bytes_.size() - at < sector_size_) return kDamaged;
    for (std::size_t i = 0; i + 1 < per_sector && fat_at.size() < fat_sectors; ++i) {
      fat_at.push_back(Le32(bytes_.data() + at + 4 * i));
    }
    difat = Le32(bytes_.data() + at + 4 * (per_sector - 1));
  }
  fat_.reserve(fat_at.size() * per_sector);
  for (const std::uint32_t sector : fat_at) {
    if (sector >= sector_count_) return kDamaged;
    const std::size_t at = first_sector + std::size_t{sector} * sector_size_;
    const std::size_t have = std::min<std::size_t>(sector_size_, bytes_.size() - at);
    for (std::size_t i = 0; i < per_sector; ++i) {
      // Entries a short last sector lacks are free sectors.
      fat_.push_back(4 * i + 4 <= have ? Le32(bytes_.data() + at + 4 * i) : kNoEntry);
    }
  }
  return std::nullopt;
}

// The directory of streams and storages.
std::optional<Failure> CompoundFile::ReadDirectory() {
  const char* header = bytes_.data();
  // The directory is read without a stated length, so the limit is all the sectors the file holds
  // and the chain's end decides.
  auto directory = ReadChain(Le32(header + 0x30), std::uint64_t{sector_count_} * sector_size_);
  if (auto* error = std::get_if<Failure>(&directory)) return *error;
  const std::string& entries = std::get<std::string>(directory);
  for (std::size_t at = 0; at + kEntrySize <= entries.size(); at += kEntrySize) {
    const char* e = entries.data() + at;
    Entry entry;
    // The name field is 64 bytes of UTF-16, and the stated length may count its closing zero,
    // where the loop below stops.
    const std::size_t name_bytes = std::min<std::size_t>(Le16(e + 0x40), 64);
    for (std::size_t i = 0; i + 1 < name_bytes; i += 2) {
      if (Le16(e + i) == 0) break;
      entry.name += static_cast<char16_t>(Le16(e + i));
    }
    entry.type = static_cast<std::uint8_t>(e[0x42]);
    entry.left = Le32(e + 0x44);
    entry.right = Le32(e + 0x48);
    entry.child = Le32(e + 0x4C);
    entry.start = Le32(e + 0x74);
    entry.size = Le32(e + 0x78);
    // Version 3 files may leave junk in the size's high half.
    if (Le16(header + 0x1A) >= 4) entry.size |= std::uint64_t{Le32(e + 0x7C)} << 32;
    // Unused entries are kept too, because the left, right and child links are positions in this
    // list.
    entries_.push_back(std::move(entry));
  }
  return std::nullopt;
}

// Follows the links of a table from start to the end marker and returns the numbers in order. A
// start that is itself the marker gives an empty chain; the free marker or another number past the
// table is damage.
std::variant<std::vector<std::uint32_t>, Failure> CompoundFile::Chain(
    const std::vector<std::uint32_t>& table, std::uint32_t start) const {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t at = start; at != kEndOfChain; at = table[at]) {
    // A chain longer than the table has a loop.
    if (at >= table.size() || chain.size() >= table.size()) return kDamaged;
    chain.push_back(at);
  }
  return chain;
}

// Follows the whole chain before copying, so a bad link fails the read even when it lies past
// size. A chain that ends early gives fewer bytes than size, without a failure.
std::variant<std::string, Failure> CompoundFile::ReadChain(std::uint32_t start,
                                                           std::uint64_t size) const {
  auto chain = Chain(fat_, start);
  if (auto* error = std::get_if<Failure>(&chain)) return *error;
  std::string out;
  for (const std::uint32_t sector : std::get<std::vector<std::uint32_t>>(chain)) {
    if (out.size() >= size) break;
    // The table is filled in whole sectors and can have more entries than the file has sectors, so
    // passing Chain's check is not enough.
    if (sector >= sector_count_) return kDamaged;
    const std::size_t at = sector_size_ + std::size_t{sector} * sector_size_;
    const std::size_t take = std::min<std::size_t>(
        {sector_size_, bytes_.size() - at, static_cast<std::size_t>(size - out.size())});
    out.append(bytes_.substr(at, take));
  }
  return out;
}

// Visits both links of an entry rather than relying on the tree's name order. A storage's child is
// not followed, so streams nested in storages are not found.
const CompoundFile::Entry* CompoundFile::FindTopLevel(std::string_view name) const {
  // The root's children form a tree through their left and right links.
  std::vector<bool> seen(entries_.size());
  std::vector<std::uint32_t> pending{entries_[0].child};
  while (!pending.empty()) {
    const std::uint32_t id = pending.back();
    pending.pop_back();
    // Drops absent links, which hold a number past the list, and entries already visited, so links
    // that form a loop still end.
    if (id >= entries_.size() || seen[id]) continue;
    seen[id] = true;
    const Entry& entry = entries_[id];
    if (entry.type == 2 && SameName(entry.name, name)) return &entry;
    pending.push_back(entry.left);
    pending.push_back(entry.right);
  }
  return nullptr;
}

bool CompoundFile::HasStream(std::string_view name) const { return FindTopLevel(name) != nullptr; }

std::variant<std::string, Failure> CompoundFile::ReadStream(std::string_view name,
                                                            std::uint64_t max_bytes) const {
  const Entry* entry = FindTopLevel(name);
  if (entry == nullptr) return Failure{"the workbook has no " + std::string(name) + " stream"};
  // A stream lives inside the file, so it cannot be larger than the file.
  if (entry->size > bytes_.size()) return kDamaged;
  if (entry->size > max_bytes) {
    return Failure{"the workbook's " + std::string(name) + " stream is too large"};
  }
  std::string out;
  // With a cutoff of 4096, a stream of 4096 bytes is in regular sectors and one of 4095 in small
  // ones.
  if (entry->size >= mini_cutoff_) {
    auto read = ReadChain(entry->start, entry->size);
    if (auto* error = std::get_if<Failure>(&read)) return *error;
    out = std::move(std::get<std::string>(read));
  } else {
    // Small streams live in 64-byte sectors inside the root's own stream.
    auto container = ReadChain(entries_[0].start, entries_[0].size);
    if (auto* error = std::get_if<Failure>(&container)) return *error;
    auto mini_fat_bytes = ReadChain(first_mini_fat_, bytes_.size());
    if (auto* error = std::get_if<Failure>(&mini_fat_bytes)) return *error;
    const std::string& table_bytes = std::get<std::string>(mini_fat_bytes);
    std::vector<std::uint32_t> mini_fat(table_bytes.size() / 4);
    for (std::size_t i = 0; i < mini_fat.size(); ++i)
      mini_fat[i] = Le32(table_bytes.data() + 4 * i);
    auto chain = Chain(mini_fat, entry->start);
    if (auto* error = std::get_if<Failure>(&chain)) return *error;
    const std::string& mini = std::get<std::string>(container);
    for (const std::uint32_t sector : std::get<std::vector<std::uint32_t>>(chain)) {
      if (out.size() >= entry->size) break;
      // Small sectors count from the start of the root's stream with no header before them, so
      // sector 3 begins at byte 192.
      const std::size_t at = std::size_t{sector} * kMiniSectorSize;
      if (at >= mini.size()) return kDamaged;
      out.append(std::string_view(mini).substr(
          at, std::min<std::size_t>(kMiniSectorSize, entry->size - out.size())));
    }
  }
  // A short last sector may hold less than the size claims; what is there is
  // read, and the workbook's own records tell whether it is whole.
  return out;
}

std::variant<std::string, Failure> ReadFileBytes(const std::string& path, std::uint64_t max_bytes) {
  auto bytes = ReadWholeFile(path, RealFileSystem(), max_bytes);
  if (auto* failure = std::get_if<Failure>(&bytes)) return ReasonAlone(*failure, path);
  return bytes;
}

// A file that cannot be read, exceeds 1 GiB or is not a compound file gives false, not a failure.
bool CompoundFileHasStream(const std::string& path, const char* name) {
  auto bytes = ReadFileBytes(path, std::uint64_t{1} << 30);
  if (!std::holds_alternative<std::string>(bytes)) return false;
  auto file = CompoundFile::Parse(std::get<std::string>(bytes));
  return std::holds_alternative<CompoundFile>(file) && std::get<CompoundFile>(file).HasStream(name);
}

}  // namespace kestrin::sheets
