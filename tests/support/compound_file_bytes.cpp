/*
 * Builds a compound file in memory as one string: a header padded to a full sector, then the FAT,
 * the directory, the mini FAT, the mini stream and the large streams. The length of each run is
 * worked out first, because the FAT stands in front and must have room for entries on itself and
 * on what follows. Sector numbers are then handed out in the same order in which the bytes are
 * appended at the end, so the two orders have to change together.
 */
#include "compound_file_bytes.h"

#include <cstring>

namespace kestrin::testing {
namespace {

// Ends a chain, and also stands as the start of a run or stream that has no sectors.
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
// Marks an unused FAT entry; in the directory the same value means "no sibling" or "no child".
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;

void Put16(std::string& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Rounds up: with a size of 512, 0 bytes take 0 sectors, 512 take 1 and 513 take 2.
std::uint32_t SectorsFor(std::size_t bytes, std::size_t size) {
  return static_cast<std::uint32_t>((bytes + size - 1) / size);
}

}  // namespace

std::string CompoundFileBytes(const std::vector<std::pair<std::string, std::string>>& streams,
                              std::uint32_t sector_size) {
  // The small streams, one after another in 64-byte mini sectors.
  std::string mini;
  std::vector<std::uint32_t> mini_fat;
  // Empty streams keep kEnd, as neither this loop nor the one for large streams gives them a
  // start.
  std::vector<std::uint32_t> starts(streams.size(), kEnd);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::string& data = streams[i].second;
    if (data.size() >= 4096 || data.empty()) continue;
    const std::uint32_t first = static_cast<std::uint32_t>(mini_fat.size());
    const std::uint32_t count = SectorsFor(data.size(), 64);
    // Each entry names the next mini sector. 130 bytes starting at mini sector 2 take three of
    // them, with the entries 3, 4 and kEnd.
    for (std::uint32_t s = 0; s < count; ++s)
      mini_fat.push_back(s + 1 < count ? first + s + 1 : kEnd);
    starts[i] = first;
    mini += data;
    // Fills up the last mini sector, so that the next stream's first number times 64 is its offset
    // in `mini`.
    mini.resize(std::size_t{mini_fat.size()} * 64, '\0');
  }

  // Sector runs, in file order: FAT, directory, mini FAT, mini stream, streams.
  const std::uint32_t dir_sectors = SectorsFor((streams.size() + 1) * 128, sector_size);
  const std::uint32_t mini_fat_sectors = SectorsFor(mini_fat.size() * 4, sector_size);
  const std::uint32_t mini_sectors = SectorsFor(mini.size(), sector_size);
  std::uint32_t data_sectors = 0;
  for (const auto& [name, data] : streams) {
    if (data.size() >= 4096) data_sectors += SectorsFor(data.size(), sector_size);
  }
  const std::uint32_t others = dir_sectors + mini_fat_sectors + mini_sectors + data_sectors;
  // The FAT also has entries for its own sectors, so its length is found by trying. With 512-byte
  // sectors (128 entries each), 127 other sectors fit beside one FAT sector, while 128 need a
  // second.
  std::uint32_t fat_sectors = 1;
  while (fat_sectors * (sector_size / 4) < fat_sectors + others) ++fat_sectors;

  std::vector<std::uint32_t> fat(std::size_t{fat_sectors} * (sector_size / 4), kFree);
  std::uint32_t next = 0;
  // Takes the next `count` sectors, chains them and returns the first. With `next` at 3 and a
  // count of 2, entry 3 holds 4, entry 4 holds kEnd and `next` becomes 5. A count of 0 takes
  // nothing and returns kEnd.
  const auto Run = [&](std::uint32_t count) {
    const std::uint32_t first = count == 0 ? kEnd : next;
    for (std::uint32_t s = 0; s < count; ++s) fat[next + s] = s + 1 < count ? next + s + 1 : kEnd;
    next += count;
    return first;
  };
  // FAT sectors are marked, not chained. They must be the first ones, since the list at the end of
  // the header names them as 0, 1, 2 and so on.
  for (std::uint32_t s = 0; s < fat_sectors; ++s) fat[next++] = kFatSector;
  const std::uint32_t dir_start = Run(dir_sectors);
  const std::uint32_t mini_fat_start = Run(mini_fat_sectors);
  const std::uint32_t mini_start = Run(mini_sectors);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    if (streams[i].second.size() >= 4096) {
      starts[i] = Run(SectorsFor(streams[i].second.size(), sector_size));
    }
  }

  std::string header(512, '\0');
  std::memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  Put16(header, 0x18, 0x3E);
  Put16(header, 0x1A, sector_size == 512 ? 3 : 4);
  Put16(header, 0x1C, 0xFFFE);
  // Sizes are given as powers of two: 9 for 512, 12 for 4096, and 6 below for the 64-byte mini
  // sectors.
  Put16(header, 0x1E, sector_size == 512 ? 9 : 12);
  Put16(header, 0x20, 6);
  if (sector_size != 512) Put32(header, 0x28, dir_sectors);
  Put32(header, 0x2C, fat_sectors);
  Put32(header, 0x30, dir_start);
  Put32(header, 0x38, 4096);
  Put32(header, 0x3C, mini_fat_start);
  Put32(header, 0x40, mini_fat_sectors);
  Put32(header, 0x44, kEnd);
  for (std::size_t i = 0; i < 109; ++i)
    Put32(header, 0x4C + 4 * i, i < fat_sectors ? static_cast<std::uint32_t>(i) : kFree);
  // The header takes up one whole sector, so sector n starts at (n + 1) * sector_size.
  header.resize(sector_size, '\0');

  std::string out = header;
  // Adds nothing when `out` already ends on a sector boundary.
  const auto Pad = [&] {
    out.resize(SectorsFor(out.size(), sector_size) * std::size_t{sector_size}, '\0');
  };
  for (const std::uint32_t entry : fat) {
    std::string four(4, '\0');
    Put32(four, 0, entry);
    out += four;
  }
  std::string directory(std::size_t{dir_sectors} * sector_size, '\0');
  const auto Entry = [&](std::size_t index, const std::string& name, std::uint8_t type,
                         std::uint32_t child, std::uint32_t right, std::uint32_t start,
                         std::uint32_t size) {
    const std::size_t at = index * 128;
    for (std::size_t c = 0; c < name.size() && c < 31; ++c) {
      // The cast to unsigned keeps a byte above 0x7F from being sign-extended into the 16-bit
      // unit.
      Put16(directory, at + 2 * c, static_cast<unsigned char>(name[c]));
    }
    // The length is in bytes and counts the terminating zero: 22 for "Root Entry".
    Put16(directory, at + 0x40, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    directory[at + 0x42] = static_cast<char>(type);
    directory[at + 0x43] = 1;  // black
    Put32(directory, at + 0x44, kFree);
    Put32(directory, at + 0x48, right);
    Put32(directory, at + 0x4C, child);
    Put32(directory, at + 0x74, start);
    Put32(directory, at + 0x78, size);
  };
  // Entries left over in the last directory sector need their links set too: a zero there would
  // point to entry 0, the root.
  for (std::size_t i = streams.size() + 1; i < std::size_t{dir_sectors} * sector_size / 128; ++i) {
    Put32(directory, i * 128 + 0x44, kFree);
    Put32(directory, i * 128 + 0x48, kFree);
    Put32(directory, i * 128 + 0x4C, kFree);
  }
  // The root's children as a chain of right siblings: a valid, if lopsided, tree.
  Entry(0, "Root Entry", 5, streams.empty() ? kFree : 1, kFree, mini_start,
        static_cast<std::uint32_t>(mini.size()));
  // Stream i is entry i + 1, and its right sibling is entry i + 2. The last stream has none, which
  // ends the chain.
  for (std::size_t i = 0; i < streams.size(); ++i) {
    Entry(i + 1, streams[i].first, 2, kFree,
          i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree, starts[i],
          static_cast<std::uint32_t>(streams[i].second.size()));
  }
  out += directory;
  for (const std::uint32_t entry : mini_fat) {
    std::string four(4, '\0');
    Put32(four, 0, entry);
    out += four;
  }
  // The mini FAT and the mini stream each fill whole sectors; without small streams, both calls to
  // Pad add nothing.
  Pad();
  out += mini;
  Pad();
  // Must go through the large streams in the order in which Run numbered them, or the starts in
  // the directory would point to the wrong data.
  for (std::size_t i = 0; i < streams.size(); ++i) {
    if (streams[i].second.size() < 4096) continue;
    out += streams[i].second;
    Pad();
  }
  return out;
}

}  // namespace kestrin::testing
