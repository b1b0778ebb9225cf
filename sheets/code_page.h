#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::sheets {

// The byte strings of Excel 95 and older workbooks, and of web pages that name
// a code page, turned into UTF-8 through that code page (Windows-1252 when it
// names none or one unknown), by the system's tables (common/system/code_page.h).
class CodePage {
 public:
  explicit CodePage(std::uint16_t id = 1252);
  void Decode(std::string_view bytes, std::string& out) const;

 private:
  std::uint16_t multi_byte_id_ = 0;  // set for code pages of more than one byte a character
  std::vector<std::string> high_;    // UTF-8 of bytes 0x80-0xFF
};

}  // namespace kestrin::sheets
