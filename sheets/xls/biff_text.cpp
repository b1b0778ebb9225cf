/*
 * Decodes the byte strings and Unicode strings of BIFF records into UTF-8, always appending to the
 * caller's string. BiffPieces keeps one cursor, a piece and an offset in it, which its reads and
 * skips move forward through NextPiece, so numbers and skipped blocks may cross from one piece
 * into the next. ReadString alone handles a crossing itself, because characters that go on in a
 * new piece have a flags byte before them. ReadUnicodeString gathers a record and its CONTINUE
 * records into such pieces, while ReadByteString works on a single record.
 */
#include "sheets/xls/biff_text.h"

#include <algorithm>

#include "common/text/utf8.h"
#include "sheets/xls/biff_records.h"

namespace kestrin::sheets {

void DecodeBiff8Characters(std::string_view bytes, bool wide, std::string& out) {
  if (!wide) {
    for (const char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
    return;
  }
  const std::size_t count = bytes.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t unit = Le16(bytes.data() + 2 * i);
    if (unit >= 0xD800 && unit < 0xE000) {
      const std::uint32_t low = i + 1 < count ? Le16(bytes.data() + 2 * i + 2) : 0;
      if (unit < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
        // Each half gives ten bits: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = U+1F600. The
        // extra step of `i` keeps the low half from being read again as a lone surrogate.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        unit = 0xFFFD;
      }
    }
    AppendUtf8(out, unit);
  }
}

// Loops rather than stepping once, so that empty pieces are passed over too. On true, `at_` is
// inside the current piece.
bool BiffPieces::NextPiece() {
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

// A count of 0 succeeds even at the end, so a string that ends with the last piece is whole.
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

std::uint16_t CodePageOfCharacterSet(std::uint8_t character_set) {
  switch (character_set) {
    case 0:  // ANSI
      return 1252;
    case 77:  // Mac
      return 10000;
    case 128:
      return 932;  // Shift JIS
    case 129:
      return 949;  // Hangul
    case 130:
      return 1361;  // Johab
    case 134:
      return 936;  // GB 2312
    case 136:
      return 950;  // Big5
    case 161:
      return 1253;  // Greek
    case 162:
      return 1254;  // Turkish
    case 163:
      return 1258;  // Vietnamese
    case 177:
      return 1255;  // Hebrew
    case 178:
      return 1256;  // Arabic
    case 186:
      return 1257;  // Baltic
    case 204:
      return 1251;  // Russian
    case 222:
      return 874;  // Thai
    case 238:
      return 1250;  // Eastern European
    default:
      return 0;  // the default, symbol and OEM sets
  }
}

bool BiffPieces::ReadString(std::uint32_t count, bool extended, std::string& out) {
  std::uint8_t flags = 0;
  if (!ReadU8(&flags)) return false;
  std::uint16_t runs = 0;
  std::uint32_t phonetic = 0;
  // The two sizes come before the characters and what they measure comes after, so they are kept
  // for the skip at the end.
  if (extended && (flags & 0x08) != 0 && !ReadU16(&runs)) return false;
  if (extended && (flags & 0x04) != 0 && !ReadU32(&phonetic)) return false;
  bool wide = (flags & 0x01) != 0;
  while (count > 0) {
    // Tested here before any read, as NextPiece would cross unnoticed and the flags byte would be
    // taken for a character.
    if (at_ >= pieces_[piece_].size()) {
      // The characters go on in the next CONTINUE record, after its flags.
      if (!NextPiece() || !ReadU8(&flags)) return false;
      wide = (flags & 0x01) != 0;
    }
    const std::string_view piece = pieces_[piece_];
    const std::size_t unit = wide ? 2 : 1;
    // With 5 wide characters to go and 7 bytes left, this takes 3; the next round finds one byte,
    // gets 0 and moves on with 2 to go.
    const std::size_t here = std::min<std::size_t>(count, (piece.size() - at_) / unit);
    if (here == 0) {
      // Half a character at the end of a record, which some writers leave:
      // the characters go on in the next record.
      at_ = piece.size();
      continue;
    }
    DecodeBiff8Characters(piece.substr(at_, here * unit), wide, out);
    at_ += here * unit;
    count -= static_cast<std::uint32_t>(here);
  }
  // Four bytes a run; summed in 64 bits, since a large phonetic size plus the runs can pass 32.
  return Skip(std::uint64_t{runs} * 4 + phonetic);
}

bool ReadByteString(std::string_view data, std::size_t at, int length_bytes,
                    const CodePage& code_page, std::string& out) {
  const auto size = static_cast<std::size_t>(length_bytes);
  if (data.size() < at + size) return false;
  const std::size_t length =
      length_bytes == 1 ? static_cast<unsigned char>(data[at]) : Le16(data.data() + at);
  code_page.Decode(data.substr(at + size, length), out);
  return data.size() - at - size >= length;
}

bool ReadUnicodeString(std::string_view data, std::size_t at, BiffRecords* records,
                       std::string& out) {
  // Some writers leave out the flags byte of an empty string that ends its
  // record: the string is empty all the same, as other readers take it.
  if (data.size() == at + 2 && Le16(data.data() + at) == 0) return true;
  if (data.size() < at + 3) return false;
  std::vector<std::string_view> pieces{data.substr(at + 2)};
  while (records != nullptr) {
    auto next = records->Peek();
    // Only peeked at until known to be a CONTINUE, so any other record is left for the caller's
    // next read.
    if (!next || next->type != 0x003C) break;  // CONTINUE
    pieces.push_back(next->data);
    records->Next();
  }
  BiffPieces reader(std::move(pieces));
  return reader.ReadString(Le16(data.data() + at), false, out);
}

}  // namespace kestrin::sheets
