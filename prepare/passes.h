#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// A pass writes its findings under its heading and queues the rows it
// removes in `removals`; it returns the number of rows it warns about but
// keeps (0 for a pass that only removes).
using PassFunction = std::size_t (*)(Report& report, PayeeRows& rows, RowQueue& removals);

struct Pass {
  std::string_view name;     // "TIN quality pass", for summaries
  std::string_view heading;  // "1. TIN QUALITY.", the report's section heading
  bool empty_line_after_heading;
  bool removes;  // false for a pass that only warns
  PassFunction run;
};

inline constexpr std::size_t kPassCount = 6;

// The passes in their fixed order; each runs on what the previous left.
extern const std::array<Pass, kPassCount> kPasses;

}  // namespace kestrin
