#include "common/text/text_fields.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace kestrin {

LineFieldViews CutLineViews(std::string_view line, std::size_t type_length) {
  return CutLineViews(line, type_length, FindLineSeparators(line, type_length));
}

LineSeparators FindLineSeparators(std::string_view line, std::size_t type_length) {
  // From the type's end: a ";" at position 0 does not count, so a line's
  // first character is always its type and the TIN starts after the next
  // ";" (the list and results files agree). The bytes of a multi-byte type
  // are never ";".
  LineSeparators found;
  // Every byte or-ed, without an early exit, which the compiler makes a few
  // wide steps.
  unsigned char any = 0;
  for (const char c : line) any |= static_cast<unsigned char>(c);
  found.ascii = any < 0x80;
  std::size_t at = std::min(std::max<std::size_t>(type_length, 1), line.size());
  // Eight bytes at a time: the ";" among them are found at once.
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kEachByte = 0x0101010101010101u, kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    for (; at + 8 <= line.size(); at += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, line.data() + at, sizeof bytes);
      const std::uint64_t other = bytes ^ (kEachByte * ';');  // 0 where a ";" is
      // The high bit of each byte that is 0, and of no other.
      std::uint64_t separators = ~(((other & kLow7) + kLow7) | other | kLow7);
      for (; separators != 0; separators &= separators - 1) {
        found.at[found.count++] = at + static_cast<std::size_t>(std::countr_zero(separators)) / 8;
        if (found.count == LineSeparators::kMost) return found;
      }
    }
  }
  for (; at < line.size(); ++at) {
    if (line[at] != ';') continue;
    found.at[found.count++] = at;
    if (found.count == LineSeparators::kMost) break;
  }
  return found;
}

LineFieldViews CutLineViews(std::string_view line, std::size_t type_length,
                            const LineSeparators& found) {
  LineFieldViews fields;
  fields.type = line.substr(0, type_length);
  if (found.count < 2) {
    if (type_length < line.size()) fields.name = line.substr(type_length);
    return fields;
  }
  const std::size_t opening = found.at[0], closing = found.at[1];
  if (closing > opening + 1) fields.tin = line.substr(opening + 1, closing - opening - 1);
  // The name ends at the third ";", the account number at the fourth.
  if (found.count < 3) {
    fields.name = line.substr(closing + 1);
    return fields;
  }
  fields.name = line.substr(closing + 1, found.at[2] - closing - 1);
  const std::size_t account = found.at[2] + 1;
  fields.account =
      found.count < 4 ? line.substr(account) : line.substr(account, found.at[3] - account);
  return fields;
}

std::string_view NameWithoutSeparators(std::string_view name, std::string& buffer) {
  if (name.find(';') == std::string_view::npos) return name;
  buffer.assign(name);
  std::erase(buffer, ';');
  return buffer;
}

}  // namespace kestrin
