#include "cell_text.h"

#include <array>
#include <cstdint>

#include "sheets/utf8.h"

namespace kestrin {
using sheets::AppendUtf8;

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 for bytes 0x80 to 0x9F; the five bytes it leaves undefined
// become U+FFFD. Bytes 0xA0 to 0xFF are Latin-1.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC,       kReplacement, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,
    0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,
    0x02DC,       0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178};

// The length of the valid UTF-8 sequence starting at `at`, with its code
// point; 0 when the bytes there are not one (overlong forms and surrogates
// included).
std::size_t DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
  const auto continuation = [&](std::size_t i) {
    return at + i < bytes.size() && (byte(i) & 0xC0) == 0x80;
  };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  std::size_t length;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!continuation(i)) return 0;
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF) return 0;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return 0;
  return length;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The spreadsheet library writes these control characters as "_x00HH_".
bool WrittenAsEscape(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return b >= 0x01 && b <= 0x1F && c != '\t' && c != '\n';
}

// "_xHHHH_" is how workbooks spell characters XML cannot carry; Excel and
// LibreOffice decode it in any text, so a literal one must be escaped. So
// must "_xHHHH" before a control character, whose own escape supplies the
// closing "_".
bool StartsEscapeLookalike(std::string_view bytes, std::size_t at) {
  if (bytes.size() - at < 7 || bytes[at] != '_' || bytes[at + 1] != 'x') return false;
  if (bytes[at + 6] != '_' && !WrittenAsEscape(bytes[at + 6])) return false;
  for (std::size_t i = 2; i < 6; ++i) {
    if (!IsHexDigit(bytes[at + i])) return false;
  }
  return true;
}

// Plain ASCII without NUL or "_" needs nothing but the length check.
bool IsPlain(std::string_view bytes) {
  if (bytes.size() > kMaxCellText) return false;
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == 0 || b >= 0x80 || c == '_') return false;
  }
  return true;
}

}  // namespace

std::string CellText(std::string_view bytes) {
  if (IsPlain(bytes)) return std::string(bytes);

  std::string out;
  out.reserve(bytes.size() < kMaxCellText ? bytes.size() : kMaxCellText);
  std::size_t units = 0;  // UTF-16 units so far
  for (std::size_t at = 0; at < bytes.size();) {
    if (StartsEscapeLookalike(bytes, at)) {
      if (units + 7 > kMaxCellText) break;
      out += "_x005F";
      units += 6;
      // The "_" itself follows as an ordinary character.
    }
    char32_t c;
    std::size_t length = DecodeUtf8(bytes, at, c);
    if (length == 0) {
      const auto b = static_cast<std::uint8_t>(bytes[at]);
      c = b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b};
      length = 1;
    }
    if (c == 0 || c == 0xFFFE || c == 0xFFFF) c = kReplacement;
    const std::size_t width = c >= 0x10000 ? 2 : 1;
    if (units + width > kMaxCellText) break;
    AppendUtf8(out, c);
    units += width;
    at += length;
  }
  return out;
}

}  // namespace kestrin
