/*
 * Checks bytes for valid UTF-8 and converts Windows-1252. The choice is made once for the whole
 * text: a single invalid sequence sends all of it, valid multi-byte characters included, through
 * the Windows-1252 reading.
 */
#include "common/text/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kestrin {
namespace {

// Windows-1252 for bytes 0x80 to 0x9F; bytes 0xA0 to 0xFF are Latin-1.
constexpr char32_t kR = kReplacementCharacter;
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, kR,     0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, kR,     0x017D, kR,     kR,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kR,     0x017E, 0x0178};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    // Eight ASCII bytes at a time: most text is ASCII.
    std::uint64_t word;
    if (at + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + at, sizeof word);
      // Tests the top bit of all eight bytes at once, whatever the machine's byte order. A word
      // that fails is taken one character at a time.
      if ((word & 0x8080808080808080u) == 0) {
        at += sizeof word;
        continue;
      }
    }
    if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t c;
    const std::size_t length = DecodeUtf8(bytes, at, c);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

char32_t Windows1252Character(std::uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  // Outside the table the byte is its own code point: 0xE9 is U+00E9.
  return byte;
}

std::string Utf8FromUtf8OrWindows1252(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  // Only an estimate: 0x80 becomes U+20AC, three bytes, and the string grows if needed.
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char b : bytes) AppendUtf8(out, Windows1252Character(static_cast<std::uint8_t>(b)));
  return out;
}

}  // namespace kestrin
