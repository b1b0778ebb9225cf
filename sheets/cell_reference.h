#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin::sheets {

// A cell reference such as "AB12" (letters in either case, as spreadsheet
// programs accept them) as a zero-based row and column; false for one outside
// the sheet or not a reference.
bool ParseCellReference(std::string_view reference, std::uint32_t* row, std::uint32_t* column);

// The reference a spreadsheet shows for a zero-based row and column: "B7".
std::string CellReferenceName(std::uint32_t row, std::uint32_t column);

}  // namespace kestrin::sheets
