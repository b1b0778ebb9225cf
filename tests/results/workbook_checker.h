#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::testing {

// One data row of the results sheet: no cell, or the cell's text, per column
// A to E (E, the account number, only where a line has one).
using SheetRow = std::array<std::optional<std::string>, 5>;

// Reads the workbook with openpyxl and compares it with the conversion's
// layout and `rows` (below the header). Returns "" when they agree, else
// every difference, one per line. Only where Python is at hand
// (kPythonAtHand): the Windows tests run under Wine, which has none; their
// workbooks are compared part by part with the Linux ones instead
// (scripts/windows-smoke.sh).
std::string CheckWorkbook(const std::string& workbook, const std::vector<SheetRow>& rows);

}  // namespace kestrin::testing
