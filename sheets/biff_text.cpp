/*
 * Turns the text of BIFF records into UTF-8. CodePage decodes byte strings through a code page,
 * DecodeBiff8Characters decodes one- or two-byte characters, and BiffPieces reads numbers and
 * strings from a record split into pieces. Its reads share one position, the piece and the offset
 * in it, so they must be made in the order of the data. ReadString takes the characters piece by
 * piece and hands each run to DecodeBiff8Characters.
 */
#include "sheets/biff_text.h"

#include <algorithm>
#include <optional>

#include "common/code_page.h"
#include "common/utf8.h"
#include "sheets/biff_records.h"

namespace kestrin::sheets {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

CodePage::CodePage(std::uint16_t id) {
  static const std::uint16_t kMultiByte[] = {932, 936, 949, 950, 1361};
  std::optional<CodePageDecoder> decoder = CodePageDecoder::Open(id);
  if (!decoder) {
    // An id that cannot be opened is read as 1252; if that fails too, every byte from 0x80 up
    // becomes U+FFFD.
    id = 1252;
    decoder = CodePageDecoder::Open(id);
  }
  if (decoder &&
      std::find(std::begin(kMultiByte), std::end(kMultiByte), id) != std::end(kMultiByte)) {
    // A character here can take two bytes, so no table by single byte would do: Decode opens the
    // decoder again and gives it the whole string.
    multi_byte_id_ = id;
    return;
  }
  // A single-byte code page: a table of its upper half, made once.
  high_.resize(128, std::string(kReplacement));
  if (!decoder) return;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    high_[b - 0x80] = decoder->Decode(std::string_view(&byte, 1));
  }
}

void CodePage::Decode(std::string_view bytes, std::string& out) const {
  if (multi_byte_id_ != 0) {
    if (const auto decoder = CodePageDecoder::Open(multi_byte_id_)) {
      out += decoder->Decode(bytes);
      return;
    }
  }
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += high_[b - 0x80];
    }
  }
}

void DecodeBiff8Characters(std::string_view bytes, bool wide, std::string& out) {
  if (!wide) {
    // Each byte is itself the code point, U+0000 to U+00FF: 0xE9 becomes the two bytes C3 A9.
    for (const char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
    return;
  }
  const std::size_t count = bytes.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t unit = Le16(bytes.data() + 2 * i);
    if (unit >= 0xD800 && unit < 0xE000) {
      const std::uint32_t low = i + 1 < count ? Le16(bytes.data() + 2 * i + 2) : 0;
      if (unit < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
        // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600; a surrogate without its
        // partner becomes U+FFFD.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        unit = 0xFFFD;
      }
    }
    AppendUtf8(out, unit);
  }
}

bool BiffPieces::NextPiece() {
  // A loop, since a piece may be empty.
  while (piece_ < pieces_.size() && at_ >= pieces_[piece_].size()) {
    ++piece_;
    at_ = 0;
  }
  return piece_ < pieces_.size();
}

bool BiffPieces::AtEnd() { return !NextPiece(); }

bool BiffPieces::ReadU8(std::uint8_t* value) {
  if (!NextPiece()) return false;
  *value = static_cast<std::uint8_t>(pieces_[piece_][at_++]);
  return true;
}

bool BiffPieces::ReadU16(std::uint16_t* value) {
  std::uint8_t low = 0, high = 0;
  // Read byte by byte, so a number may straddle two pieces.
  if (!ReadU8(&low) || !ReadU8(&high)) return false;
  *value = static_cast<std::uint16_t>(low | (high << 8));
  return true;
}

bool BiffPieces::ReadU32(std::uint32_t* value) {
  std::uint16_t low = 0, high = 0;
  if (!ReadU16(&low) || !ReadU16(&high)) return false;
  *value = low | (static_cast<std::uint32_t>(high) << 16);
  return true;
}

bool BiffPieces::Skip(std::uint64_t count) {
  while (count > 0) {
    if (!NextPiece()) return false;
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, pieces_[piece_].size() - at_));
    at_ += take;
    count -= take;
  }
  return true;
}

bool BiffPieces::ReadString(std::uint32_t count, bool extended, std::string& out) {
  std::uint8_t flags = 0;
  if (!ReadU8(&flags)) return false;
  std::uint16_t runs = 0;
  std::uint32_t phonetic = 0;
  if (extended && (flags & 0x08) != 0 && !ReadU16(&runs)) return false;
  if (extended && (flags & 0x04) != 0 && !ReadU32(&phonetic)) return false;
  bool wide = (flags & 0x01) != 0;
  while (count > 0) {
    if (at_ >= pieces_[piece_].size()) {
      // The characters go on in the next CONTINUE record, after its flags.
      if (!NextPiece() || !ReadU8(&flags)) return false;
      wide = (flags & 0x01) != 0;
    }
    const std::string_view piece = pieces_[piece_];
    const std::size_t unit = wide ? 2 : 1;
    // With 5 wide characters to go and 6 bytes left, 3 are taken here and 2 from the next piece.
    const std::size_t here = std::min<std::size_t>(count, (piece.size() - at_) / unit);
    if (here == 0) return false;  // half a character at the end of a record
    DecodeBiff8Characters(piece.substr(at_, here * unit), wide, out);
    at_ += here * unit;
    count -= static_cast<std::uint32_t>(here);
  }
  // The formatting runs, 4 bytes each, and the phonetic data follow the characters; skipping them
  // leaves the position after the whole string.
  return Skip(std::uint64_t{runs} * 4 + phonetic);
}

}  // namespace kestrin::sheets
