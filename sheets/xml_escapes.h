#pragma once

#include <string>

namespace kestrin::sheets {

// Decodes the _xHHHH_ escapes that workbook strings use for characters XML
// cannot hold. A high and a low surrogate in a row make one character; a
// surrogate alone becomes U+FFFD.
void DecodeXmlEscapes(std::string& text);

}  // namespace kestrin::sheets
