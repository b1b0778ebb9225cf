#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/code_page.h"
#include "sheets/xls/biff_records.h"

namespace kestrin::sheets {

// The UTF-8 of a BIFF8 string's characters: one byte each (Latin-1) or UTF-16LE
// as `wide` says; surrogate pairs joined, a lone surrogate U+FFFD.
void DecodeBiff8Characters(std::string_view bytes, bool wide, std::string& out);

// The Windows code page a FONT record's character set stands for (Russian is
// Windows-1251, and so on); 0 for a character set that names none.
std::uint16_t CodePageOfCharacterSet(std::uint8_t character_set);

// A BIFF8 record and the CONTINUE records after it, read as one: where
// characters of a string go on in the next piece, that piece starts with a
// byte of flags of its own. Bytes too few for a whole character at the end
// of a piece are passed over, as Excel's and LibreOffice's readers do.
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

// Appends a byte string of BIFF2-7 whose length takes `length_bytes` (1 or 2)
// bytes at `at`; false when it runs past `data` (what is there is appended).
bool ReadByteString(std::string_view data, std::size_t at, int length_bytes,
                    const CodePage& code_page, std::string& out);

// Appends a BIFF8 string, its length, flags and characters at `at`, going on
// in the CONTINUE records that follow when `records` is given (and taking
// them); false when it runs past them. An empty string whose record ends
// after its length, without the flags byte, is read as empty.
bool ReadUnicodeString(std::string_view data, std::size_t at, BiffRecords* records,
                       std::string& out);

}  // namespace kestrin::sheets
