#pragma once

#include <cstddef>
#include <string>

#include "common/input/input_limits.h"

namespace kestrin::sheets {

// The most bytes a cell's text may take before its escapes are decoded: an
// escape writes a character (a UTF-16 unit) in seven.
inline constexpr std::size_t kMaxEscapedCellBytes = 7 * kMaxCellCharacters;

// Decodes the _xHHHH_ escapes that workbook strings use for characters XML
// cannot hold. A high and a low surrogate in a row make one character; a
// surrogate alone becomes U+FFFD.
void DecodeXmlEscapes(std::string& text);

}  // namespace kestrin::sheets
