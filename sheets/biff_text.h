#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::sheets {

// The byte strings of Excel 95 and older workbooks, turned into UTF-8 through
// the workbook's code page (Windows-1252 when it names none or one unknown),
// by the system's tables (common/code_page.h).
class CodePage {
 public:
  explicit CodePage(std::uint16_t id = 1252);
  void Decode(std::string_view bytes, std::string& out) const;

 private:
  std::uint16_t multi_byte_id_ = 0;  // set for code pages of more than one byte a character
  std::vector<std::string> high_;    // UTF-8 of bytes 0x80-0xFF
};

// The UTF-8 of a BIFF8 string's characters: one byte each (Latin-1) or UTF-16LE
// as `wide` says; surrogate pairs joined, a lone surrogate U+FFFD.
void DecodeBiff8Characters(std::string_view bytes, bool wide, std::string& out);

// A BIFF8 record and the CONTINUE records after it, read as one: where
// characters of a string go on in the next piece, that piece starts with a
// byte of flags of its own.
class BiffPieces {
 public:
  explicit BiffPieces(std::vector<std::string_view> pieces) : pieces_(std::move(pieces)) {}

  bool ReadU8(std::uint8_t* value);
  bool ReadU16(std::uint16_t* value);
  bool ReadU32(std::uint32_t* value);
  bool Skip(std::uint64_t count);
  // A string of `count` characters whose flags byte comes first, with its
  // rich-text runs and phonetic block passed over when `extended` (SST).
  bool ReadString(std::uint32_t count, bool extended, std::string& out);
  bool AtEnd();

 private:
  bool NextPiece();

  std::vector<std::string_view> pieces_;
  std::size_t piece_ = 0;
  std::size_t at_ = 0;
};

}  // namespace kestrin::sheets
