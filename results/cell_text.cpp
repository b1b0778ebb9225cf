#include "results/cell_text.h"

#include <cstdint>

#include "common/text/utf8.h"

namespace kestrin {
namespace {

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
  std::string cell;
  CellTextInto(bytes, cell);
  return cell;
}

void CellTextInto(std::string_view bytes, std::string& out) {
  if (IsPlain(bytes)) {
    out.assign(bytes);
    return;
  }
  out.clear();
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
      c = Windows1252Character(b);
      length = 1;
    }
    if (c == 0 || c == 0xFFFE || c == 0xFFFF) c = kReplacementCharacter;
    const std::size_t width = c >= 0x10000 ? 2 : 1;
    if (units + width > kMaxCellText) break;
    AppendUtf8(out, c);
    units += width;
    at += length;
  }
}

}  // namespace kestrin
