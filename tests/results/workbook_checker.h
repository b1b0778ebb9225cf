#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::testing {

// One data row of the results sheet: no cell, or the cell's text, per column.
using SheetRow = std::array<std::optional<std::string>, 4>;

// Reads the workbook with openpyxl and compares it with the conversion's
// layout and `rows` (below the header). Returns "" when they agree, else
// every difference, one per line.
std::string CheckWorkbook(const std::string& workbook, const std::vector<SheetRow>& rows);

}  // namespace kestrin::testing
