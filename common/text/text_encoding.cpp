/*
 * Tells a text's encoding from its first bytes and turns wide text into UTF-8. Detection tries the
 * byte-order marks, then the pattern of zero bytes, and otherwise settles on the one-byte kind.
 * Decoding keeps two things from one piece to the next: the bytes of a cut unit and a high
 * surrogate waiting for its partner. Finish must therefore follow the last Decode, as in
 * DecodeText, or an incomplete end leaves no trace in the output.
 */
#include "common/text/text_encoding.h"

#include <algorithm>
#include <cstdint>

#include "common/text/utf8.h"

namespace kestrin {
namespace {

std::uint8_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

// UTF-32 text of letters has three zero bytes in each character of four: the
// top one always, the next nearly always (below U+10000), one more for Latin.
bool LooksLikeUtf32(std::string_view head, bool big_endian) {
  const std::size_t units = head.size() / 4;
  if (units == 0) return false;
  std::size_t latin = 0;
  for (std::size_t u = 0; u < units; ++u) {
    const auto byte = [&](int significance) {  // 0 is the lowest byte
      return Byte(head, u * 4 + (big_endian ? 3 - significance : significance));
    };
    // A single unit above 0x10FFFF rules UTF-32 out. UTF-16LE "ab" is 61 00 62 00, so byte(2) is
    // 0x62 and the text fails here.
    if (byte(3) != 0 || byte(2) > 0x10) return false;
    if (byte(1) == 0 && byte(0) != 0) ++latin;
  }
  return latin * 2 >= units;
}

// UTF-16 text of mostly Latin letters has a zero high byte in most
// characters, and hardly any character whose low byte alone is zero.
bool LooksLikeUtf16(std::string_view head, bool big_endian) {
  const std::size_t units = head.size() / 2;
  if (units == 0) return false;
  std::size_t zero_high = 0, zero_low = 0;
  for (std::size_t u = 0; u < units; ++u) {
    const std::uint8_t low = Byte(head, u * 2 + (big_endian ? 1 : 0));
    const std::uint8_t high = Byte(head, u * 2 + (big_endian ? 0 : 1));
    if (high == 0 && low != 0) ++zero_high;
    if (low == 0 && high != 0) ++zero_low;
  }
  // Of 100 units at least 50 need a zero high byte, and 50 of those allow at most 3 whose low byte
  // alone is zero. Units that are zero throughout count for neither.
  return zero_high * 2 >= units && zero_low * 16 <= zero_high;
}

}  // namespace

DetectedEncoding DetectTextEncoding(std::string_view head) {
  // The start says it as well as the whole would.
  head = head.substr(0, 4096);
  // UTF-32LE's mark begins with UTF-16LE's, so it is looked for first.
  if (head.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return {TextEncoding::kUtf32Le, 4};
  if (head.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return {TextEncoding::kUtf32Be, 4};
  if (head.starts_with("\xFF\xFE")) return {TextEncoding::kUtf16Le, 2};
  if (head.starts_with("\xFE\xFF")) return {TextEncoding::kUtf16Be, 2};
  if (head.starts_with(kUtf8ByteOrderMark)) {
    return {TextEncoding::kUtf8OrWindows1252, kUtf8ByteOrderMark.size()};
  }
  // UTF-32 has to be tried before UTF-16: "a" in UTF-32LE is 61 00 00 00, which as UTF-16LE is one
  // Latin unit of two and would pass that test as well.
  if (LooksLikeUtf32(head, false)) return {TextEncoding::kUtf32Le, 0};
  if (LooksLikeUtf32(head, true)) return {TextEncoding::kUtf32Be, 0};
  if (LooksLikeUtf16(head, false)) return {TextEncoding::kUtf16Le, 0};
  if (LooksLikeUtf16(head, true)) return {TextEncoding::kUtf16Be, 0};
  return {};
}

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf16Le:
      return "UTF-16LE";
    case TextEncoding::kUtf16Be:
      return "UTF-16BE";
    case TextEncoding::kUtf32Le:
      return "UTF-32LE";
    case TextEncoding::kUtf32Be:
      return "UTF-32BE";
    default:
      return "UTF-8";
  }
}

std::size_t WideTextDecoder::UnitBytes() const {
  return encoding_ == TextEncoding::kUtf32Le || encoding_ == TextEncoding::kUtf32Be ? 4 : 2;
}

std::uint32_t WideTextDecoder::Unit(const char* p) const {
  const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[i])); };
  switch (encoding_) {
    case TextEncoding::kUtf16Le:
      return b(0) | b(1) << 8;
    case TextEncoding::kUtf16Be:
      return b(0) << 8 | b(1);
    case TextEncoding::kUtf32Le:
      return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    default:
      return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
  }
}

void WideTextDecoder::DecodeUnits(std::string_view bytes, std::string& out) {
  const std::size_t size = UnitBytes();
  const bool utf16 = size == 2;
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    const std::uint32_t unit = Unit(bytes.data() + at);
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool low = unit >= 0xDC00 && unit < 0xE000;
    if (high_surrogate_ != 0) {
      if (utf16 && low) {
        // Each half gives ten bits: D83D DE00 is 0x10000 + 0xF400 + 0x200 = U+1F600.
        AppendUtf8(out, 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00));
        high_surrogate_ = 0;
        continue;
      }
      // The waiting half found no partner. The current unit is still handled below, so D83D 0041
      // gives U+FFFD and then "A", and a second high half becomes the one that waits.
      AppendUtf8(out, kReplacementCharacter);
      high_surrogate_ = 0;
    }
    if (utf16 && high) {
      high_surrogate_ = unit;
    } else if (high || low || unit > 0x10FFFF) {
      AppendUtf8(out, kReplacementCharacter);
    } else {
      AppendUtf8(out, unit);
    }
  }
}

void WideTextDecoder::Decode(std::string_view piece, std::string& out) {
  const std::size_t size = UnitBytes();
  if (!carried_.empty()) {
    // Completes the cut unit before anything else. A piece too short for that is carried whole,
    // and the next call goes on from there.
    const std::size_t take = std::min(size - carried_.size(), piece.size());
    carried_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (carried_.size() < size) return;
    DecodeUnits(carried_, out);
    carried_.clear();
  }
  // Only whole units are decoded: 7 bytes of UTF-16 give 6 now and 1 to carry, so carried_ stays
  // shorter than a unit between calls.
  const std::size_t whole = piece.size() / size * size;
  DecodeUnits(piece.substr(0, whole), out);
  carried_.assign(piece.substr(whole));
}

void WideTextDecoder::Finish(std::string& out) {
  // One U+FFFD stands for the whole incomplete end, even when a high half and a stray byte are
  // both waiting.
  if (high_surrogate_ != 0 || !carried_.empty()) AppendUtf8(out, kReplacementCharacter);
  high_surrogate_ = 0;
  carried_.clear();
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8OrWindows1252) return Utf8FromUtf8OrWindows1252(bytes);
  std::string out;
  out.reserve(bytes.size());
  WideTextDecoder decoder(encoding);
  decoder.Decode(bytes, out);
  decoder.Finish(out);
  return out;
}

}  // namespace kestrin
