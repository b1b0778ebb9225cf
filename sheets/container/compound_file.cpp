#include "sheets/container/compound_file.h"

#include <algorithm>
#include <cstring>

#include "common/text/text.h"
#include "sheets/little_endian.h"

namespace kestrin::sheets {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// A workbook's directory lists a handful of streams; one of more entries than
// this is damaged, and would cost memory for each.
constexpr std::size_t kMaxEntries = 65536;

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
  auto source = std::make_shared<const MemoryBytes>(bytes);
  auto parsed = Parse(*source);
  if (auto* file = std::get_if<CompoundFile>(&parsed)) file->owned_ = std::move(source);
  return parsed;
}

std::variant<CompoundFile, Failure> CompoundFile::Parse(const ByteSource& source) {
  std::string header;
  if (auto failure = source.Append(0, kHeaderSize, header)) return *failure;
  if (header.size() < kHeaderSize || std::memcmp(header.data(), kSignature, 8) != 0) {
    return Failure{"not an .xls workbook"};
  }
  CompoundFile file(source);
  const std::uint16_t shift = Le16(header.data() + 0x1E);
  if (shift != 9 && shift != 12) return kDamaged;
  file.sector_size_ = 1u << shift;
  // Sector 0 starts after the header, which fills a whole 4096-byte sector.
  const std::uint64_t first_sector = file.sector_size_;
  if (source.size() <= first_sector) return kDamaged;
  file.sector_count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
      (source.size() - first_sector + file.sector_size_ - 1) / file.sector_size_, kEndOfChain - 1));
  file.mini_cutoff_ = Le32(header.data() + 0x38);
  file.first_mini_fat_ = Le32(header.data() + 0x3C);

  if (auto failure = file.ReadSectorTable(header)) return *failure;
  if (auto failure = file.ReadDirectory(header)) return *failure;
  if (file.entries_.empty() || file.entries_[0].type != 5) return kDamaged;
  return file;
}

std::optional<Failure> CompoundFile::ReadSector(std::uint32_t sector, std::size_t from,
                                                std::size_t length, std::string& out) const {
  if (sector >= sector_count_) return kDamaged;
  const std::uint64_t at = sector_size_ + std::uint64_t{sector} * sector_size_ + from;
  return source_->Append(at, length, out);
}

// The sector table, whose own sectors are 109 in the header and the rest in
// a chain of DIFAT sectors, each ending with the next one's number.
std::optional<Failure> CompoundFile::ReadSectorTable(std::string_view header) {
  const std::uint32_t fat_sectors = Le32(header.data() + 0x2C);
  if (fat_sectors > sector_count_) return kDamaged;
  std::vector<std::uint32_t> fat_at;
  for (std::size_t i = 0; i < 109 && fat_at.size() < fat_sectors; ++i) {
    fat_at.push_back(Le32(header.data() + 0x4C + 4 * i));
  }
  const std::size_t per_sector = sector_size_ / 4;
  std::uint32_t difat = Le32(header.data() + 0x44);
  std::string sector;
  for (std::uint32_t hops = 0; fat_at.size() < fat_sectors; ++hops) {
    if (difat >= sector_count_ || hops > sector_count_) return kDamaged;
    sector.clear();
    if (auto failure = ReadSector(difat, 0, sector_size_, sector)) return failure;
    if (sector.size() < sector_size_) return kDamaged;
    for (std::size_t i = 0; i + 1 < per_sector && fat_at.size() < fat_sectors; ++i) {
      fat_at.push_back(Le32(sector.data() + 4 * i));
    }
    difat = Le32(sector.data() + 4 * (per_sector - 1));
  }
  fat_.reserve(fat_at.size() * per_sector);
  for (const std::uint32_t at : fat_at) {
    sector.clear();
    if (auto failure = ReadSector(at, 0, sector_size_, sector)) return failure;
    for (std::size_t i = 0; i < per_sector; ++i) {
      // Entries a short last sector lacks are free sectors.
      fat_.push_back(4 * i + 4 <= sector.size() ? Le32(sector.data() + 4 * i) : kNoEntry);
    }
  }
  return std::nullopt;
}

// The directory of streams and storages.
std::optional<Failure> CompoundFile::ReadDirectory(std::string_view header) {
  auto chain = Chain(fat_, Le32(header.data() + 0x30));
  if (auto* error = std::get_if<Failure>(&chain)) return *error;
  const auto& sectors = std::get<std::vector<std::uint32_t>>(chain);
  if (sectors.size() * (sector_size_ / kEntrySize) > kMaxEntries) return kDamaged;
  auto directory =
      ReadChain(Le32(header.data() + 0x30), std::uint64_t{sector_count_} * sector_size_);
  if (auto* error = std::get_if<Failure>(&directory)) return *error;
  const std::string& entries = std::get<std::string>(directory);
  for (std::size_t at = 0; at + kEntrySize <= entries.size(); at += kEntrySize) {
    const char* e = entries.data() + at;
    Entry entry;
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
    if (Le16(header.data() + 0x1A) >= 4) entry.size |= std::uint64_t{Le32(e + 0x7C)} << 32;
    entries_.push_back(std::move(entry));
  }
  return std::nullopt;
}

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

std::variant<std::string, Failure> CompoundFile::ReadChain(std::uint32_t start,
                                                           std::uint64_t size) const {
  auto chain = Chain(fat_, start);
  if (auto* error = std::get_if<Failure>(&chain)) return *error;
  const auto& sectors = std::get<std::vector<std::uint32_t>>(chain);
  for (const std::uint32_t sector : sectors) {
    if (sector >= sector_count_) return kDamaged;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(
      std::min<std::uint64_t>(size, std::uint64_t{sectors.size()} * sector_size_)));
  // Sectors that follow each other in the file, as writers lay streams out,
  // are read at once.
  for (std::size_t i = 0; i < sectors.size() && out.size() < size;) {
    std::size_t run = 1;
    while (i + run < sectors.size() && sectors[i + run] == sectors[i] + run) ++run;
    const std::uint64_t want =
        std::min<std::uint64_t>(std::uint64_t{run} * sector_size_, size - out.size());
    if (auto failure = ReadSector(sectors[i], 0, static_cast<std::size_t>(want), out)) {
      return *failure;
    }
    i += run;
  }
  return out;
}

// A small stream lives in 64-byte sectors inside the root's own stream; only
// the ones it takes are read, through the mini sector table's entries it
// needs.
std::variant<std::string, Failure> CompoundFile::ReadMiniStream(const Entry& entry) const {
  auto container = Chain(fat_, entries_[0].start);
  if (auto* error = std::get_if<Failure>(&container)) return *error;
  const auto& container_sectors = std::get<std::vector<std::uint32_t>>(container);
  auto table = Chain(fat_, first_mini_fat_);
  if (auto* error = std::get_if<Failure>(&table)) return *error;
  const auto& table_sectors = std::get<std::vector<std::uint32_t>>(table);
  const std::uint64_t table_entries = std::uint64_t{table_sectors.size()} * (sector_size_ / 4);
  const std::uint64_t container_bytes = std::min<std::uint64_t>(
      entries_[0].size, std::uint64_t{container_sectors.size()} * sector_size_);

  std::string out;
  std::string bytes;
  std::uint64_t hops = 0;
  for (std::uint32_t at = entry.start; at != kEndOfChain && out.size() < entry.size;) {
    // A chain longer than the table has a loop.
    if (at >= table_entries || ++hops > table_entries) return kDamaged;
    const std::uint64_t offset = std::uint64_t{at} * kMiniSectorSize;
    if (offset >= container_bytes) return kDamaged;
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(
        {kMiniSectorSize, entry.size - out.size(), container_bytes - offset}));
    if (auto failure = ReadSector(container_sectors[offset / sector_size_], offset % sector_size_,
                                  take, out)) {
      return *failure;
    }
    const std::uint64_t entry_at = std::uint64_t{at} * 4;
    bytes.clear();
    if (auto failure =
            ReadSector(table_sectors[entry_at / sector_size_], entry_at % sector_size_, 4, bytes)) {
      return *failure;
    }
    if (bytes.size() < 4) return kDamaged;
    at = Le32(bytes.data());
  }
  return out;
}

const CompoundFile::Entry* CompoundFile::FindTopLevel(std::string_view name) const {
  // The root's children form a tree through their left and right links.
  std::vector<bool> seen(entries_.size());
  std::vector<std::uint32_t> pending{entries_[0].child};
  while (!pending.empty()) {
    const std::uint32_t id = pending.back();
    pending.pop_back();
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
  if (entry->size > source_->size()) return kDamaged;
  if (entry->size > max_bytes) {
    return Failure{"the workbook's " + std::string(name) + " stream is too large (over " +
                   ByteSize(max_bytes) + ")"};
  }
  // A short last sector may hold less than the size claims; what is there is
  // read, and the workbook's own records tell whether it is whole.
  if (entry->size >= mini_cutoff_) return ReadChain(entry->start, entry->size);
  return ReadMiniStream(*entry);
}

}  // namespace kestrin::sheets
