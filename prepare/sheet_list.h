#pragma once

#include <optional>
#include <string>

#include "failure.h"
#include "row_lists.h"

namespace kestrin {

// Appends one row per sheet row of the workbook's first sheet, below its
// header row: column A as the TIN, column B as the name.
std::optional<Failure> LoadSheetList(const std::string& path, RowLists& rows);

}  // namespace kestrin
