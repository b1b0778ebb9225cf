/*
 * Rewrites a string in one left-to-right pass, building the result apart and moving it back at the
 * end. Each position either holds a whole escape, which gives a code unit, or one byte to copy.
 */
#include "sheets/xml/xml_escapes.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "common/text/utf8.h"

namespace kestrin::sheets {
namespace {

constexpr std::size_t kEscapeLength = 7;  // "_x" four hex digits "_"
constexpr std::uint32_t kReplacement = 0xFFFD;

// The code unit of the escape at `at`, or none when there is none there.
std::optional<std::uint32_t> EscapeAt(const std::string& text, std::size_t at) {
  if (at + kEscapeLength > text.size() || text[at] != '_' || text[at + 1] != 'x' ||
      text[at + 6] != '_') {
    return std::nullopt;
  }
  std::uint32_t code = 0;
  const char* digits = text.data() + at + 2;
  const auto [end, error] = std::from_chars(digits, digits + 4, code, 16);
  // Fewer than four hex digits stop the parse early, so "_x00G1_" stays plain text.
  if (error != std::errc() || end != digits + 4) return std::nullopt;
  return code;
}

bool IsHighSurrogate(std::uint32_t code) { return code >= 0xD800 && code < 0xDC00; }
bool IsLowSurrogate(std::uint32_t code) { return code >= 0xDC00 && code < 0xE000; }

}  // namespace

void DecodeXmlEscapes(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto code = EscapeAt(text, i);
    if (!code) {
      out += text[i++];
      continue;
    }
    // Output is not scanned again: "_x005F_x0041_" becomes the literal "_x0041_".
    i += kEscapeLength;
    if (IsHighSurrogate(*code)) {
      const auto low = EscapeAt(text, i);
      if (low && IsLowSurrogate(*low)) {
        // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
        i += kEscapeLength;
      } else {
        // Only the high half is consumed; an escape after it is decoded on the next turn.
        AppendUtf8(out, kReplacement);
      }
    } else {
      AppendUtf8(out, IsLowSurrogate(*code) ? kReplacement : *code);
    }
  }
  text = std::move(out);
}

}  // namespace kestrin::sheets
