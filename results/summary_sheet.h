#pragma once

#include <array>
#include <string_view>

#include "results/result_codes.h"

struct lxw_workbook;
struct lxw_format;

namespace kestrin {

inline constexpr std::string_view kSummarySheetName = "Summary";

struct SummaryFormats {
  lxw_format* header;
  lxw_format* share;                      // a percentage
  std::array<lxw_format*, 9> code_fills;  // each code's fill, as on the results sheet
};

// Adds the "Summary" sheet after the sheets already in `workbook`: one row per
// result code (code, description, lines, share of all lines), the lines
// without a code, all lines, the match rate (codes 0, 6, 7 and 8 over all
// lines) and a column chart of the lines per code in the codes' colours.
// Returns the library's error code (0 when all went well).
int AddSummarySheet(lxw_workbook* workbook, const SummaryFormats& formats,
                    const ResultCounts& counts);

}  // namespace kestrin
