#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin {

// The most a spreadsheet cell holds, in UTF-16 units as Excel counts them.
inline constexpr std::size_t kMaxCellText = 32767;

// The UTF-8 text a cell gets for raw bytes from the results file. Valid UTF-8
// sequences are kept; any other byte is read as Windows-1252. NUL, U+FFFE and
// U+FFFF, which no workbook can hold, become U+FFFD; a literal "_xHHHH_" is
// escaped as "_x005F_xHHHH_" so that spreadsheet programs do not decode it into
// another character. The result is cut at a character boundary to at most
// kMaxCellText units.
std::string CellText(std::string_view bytes);
// The same into `cell`, a buffer kept from cell to cell.
void CellTextInto(std::string_view bytes, std::string& cell);

}  // namespace kestrin
