/*
 * Compares each listed part's local header with its central directory entry and returns the first
 * disagreement as text, or nothing when there is none. The directory is found from the end of the
 * file and turned into entries, which are then checked in order of their offsets. Each check also
 * yields where that part's data ends, and the next part must not start before that point. No
 * part's data is unpacked here, so a checksum is only compared between headers.
 */
#include "sheets/container/zip_headers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "sheets/little_endian.h"

namespace kestrin::sheets {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
// The end record's comment length is a 16-bit field, so the record starts at most 22 + 65535 =
// 65557 bytes before the end of the file.
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kEncrypted = 1u << 0;
constexpr std::uint16_t kSizesFollowData = 1u << 3;

// A zip file's bytes, read where the headers say, within the file.
class File {
 public:
  explicit File(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t size() const { return bytes_.size(); }
  // On failure `out` keeps its old contents. Testing the offset first keeps the subtraction from
  // wrapping: in a 100-byte file, offset 90 with length 20 fails because 20 > 10. A zero length at
  // the very end succeeds.
  bool Read(std::uint64_t offset, std::size_t length, std::vector<unsigned char>& out) const {
    // Checked before anything is allocated: the lengths come from the file.
    if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
    out.resize(length);
    if (length > 0) std::memcpy(out.data(), bytes_.data() + offset, length);
    return true;
  }

 private:
  std::string_view bytes_;
};

struct Entry {
  std::uint16_t flags;
  std::uint16_t method;
  std::uint32_t crc;
  // These come from 32-bit fields but are kept in 64 bits, so that adding offset and lengths in
  // CheckEntry cannot wrap.
  std::uint64_t compressed;
  std::uint64_t size;
  std::uint64_t offset;
  std::string name;
};

// The central directory's entries, or the reason it cannot be read. Entries
// with 64-bit fields are left to the zip library, which reads those.
std::variant<std::vector<Entry>, std::string> CentralEntries(const File& file) {
  const std::uint64_t tail = std::min<std::uint64_t>(file.size(), kEndSize + kMaxComment);
  std::vector<unsigned char> bytes;
  if (tail < kEndSize || !file.Read(file.size() - tail, tail, bytes)) return "no central directory";
  // Starts one past the last place the record fits, as the loop steps back before it looks; a
  // 22-byte file gives 1, then 0. Searching backwards finds the last signature in the file.
  std::size_t end = bytes.size() - kEndSize + 1;
  do {
    --end;
  } while (end > 0 && Le32(&bytes[end]) != kEndSignature);
  // The loop also stops at 0 without a match, so the signature is tested once more.
  if (Le32(&bytes[end]) != kEndSignature) return "no central directory";
  const std::uint16_t count = Le16(&bytes[end + 10]);
  const std::uint32_t length = Le32(&bytes[end + 12]);
  const std::uint32_t start = Le32(&bytes[end + 16]);
  std::vector<unsigned char> directory;
  if (!file.Read(start, length, directory)) return "the central directory lies outside the file";
  std::vector<Entry> entries;
  std::size_t at = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    // The size test must come first: it keeps the signature and the fixed fields read below inside
    // the directory.
    if (at + kCentralSize > directory.size() || Le32(&directory[at]) != kCentralSignature) {
      return "a central directory entry is damaged";
    }
    const unsigned char* p = &directory[at];
    const std::size_t name_length = Le16(p + 28);
    // Name, extra field and comment follow the fixed 46 bytes; all three must be passed to reach
    // the next entry.
    const std::size_t skip = name_length + Le16(p + 30) + Le16(p + 32);
    if (at + kCentralSize + skip > directory.size()) return "a central directory entry is damaged";
    Entry entry{Le16(p + 8),
                Le16(p + 10),
                Le32(p + 16),
                Le32(p + 20),
                Le32(p + 24),
                Le32(p + 42),
                std::string(reinterpret_cast<const char*>(p + kCentralSize), name_length)};
    // In zip, 0xFFFFFFFF in one of these fields means that the real value is in a 64-bit extra
    // field.
    if (entry.compressed != 0xFFFFFFFF && entry.size != 0xFFFFFFFF && entry.offset != 0xFFFFFFFF) {
      entries.push_back(std::move(entry));
    }
    at += kCentralSize + skip;
  }
  return entries;
}

// Sets `data_end` only once the headers agree. The local header's own name and extra lengths place
// the data, since its extra field may differ in length from the central one. With offset 100, name
// 8, extra 4 and 50 compressed bytes, the data ends at 100 + 30 + 8 + 4 + 50 = 192.
std::optional<std::string> CheckEntry(const File& file, const Entry& central,
                                      std::uint64_t* data_end) {
  std::vector<unsigned char> local;
  if (!file.Read(central.offset, kLocalSize, local) || Le32(local.data()) != kLocalSignature) {
    return "no local header for \"" + central.name + "\"";
  }
  const std::uint16_t flags = Le16(&local[6]);
  const std::size_t name_length = Le16(&local[26]);
  const std::size_t extra_length = Le16(&local[28]);
  std::vector<unsigned char> name;
  if (!file.Read(central.offset + kLocalSize, name_length, name) ||
      std::string(name.begin(), name.end()) != central.name) {
    return "the local header of \"" + central.name + "\" names another part";
  }
  if (Le16(&local[8]) != central.method || (flags & kEncrypted) != (central.flags & kEncrypted)) {
    return "the local header of \"" + central.name + "\" disagrees on how it is stored";
  }
  // With the sizes after the data, the local copies are placeholders.
  if ((flags & kSizesFollowData) == 0 &&
      (Le32(&local[14]) != central.crc || Le32(&local[18]) != central.compressed ||
       Le32(&local[22]) != central.size)) {
    return "the local header of \"" + central.name + "\" disagrees on its size or checksum";
  }
  *data_end = central.offset + kLocalSize + name_length + extra_length + central.compressed;
  if (*data_end > file.size()) return "the data of \"" + central.name + "\" lies outside the file";
  return std::nullopt;
}

}  // namespace

namespace {

std::optional<std::string> CheckFile(const File& file) {
  auto read = CentralEntries(file);
  if (auto* reason = std::get_if<std::string>(&read)) return *reason;
  auto& entries = std::get<std::vector<Entry>>(read);
  // In offset order, comparing each entry with the end of the one before is enough to find an
  // overlap.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
  std::uint64_t previous_end = 0;
  for (const Entry& entry : entries) {
    // Touching parts and gaps pass: after an end of 192, an entry at 192 is accepted and one at
    // 191 is not. Two entries sharing a local header fail here, as the first ends at least 30
    // bytes after its offset.
    if (entry.offset < previous_end)
      return "the data of \"" + entry.name + "\" overlaps another part";
    if (auto reason = CheckEntry(file, entry, &previous_end)) return reason;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckLocalHeaders(std::string_view bytes) {
  return CheckFile(File(bytes));
}

}  // namespace kestrin::sheets
