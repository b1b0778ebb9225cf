#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "prepare/duplicate_tin_pass.h"
#include "prepare/name_pass.h"
#include "prepare/name_warning_pass.h"
#include "prepare/payee_rows.h"
#include "prepare/report.h"
#include "prepare/tin_quality_pass.h"
#include "prepare/tin_type_pass.h"
#include "prepare/tin_warning_pass.h"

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

// The passes in their fixed order; each runs on what the previous left. The
// run, the report, the summaries and the join all read this table, and its
// size is the number of passes: a new pass is one more entry.
inline constexpr auto kPasses = std::to_array<Pass>({
    {"TIN quality pass", "1. TIN QUALITY.", false, true, RunTinQualityPass},
    {"duplicate TIN pass", "2. TIN DUPLICATES.", true, true, RunDuplicateTinPass},
    {"TIN type pass", "3. TIN TYPE QUALITY.", true, true, RunTinTypePass},
    {"name pass", "4. NAME QUALITY.", true, true, RunNamePass},
    {"TIN warning pass", "5. TIN WARNINGS.", true, false, RunTinWarningPass},
    {"name warning pass", "6. NAME WARNINGS.", true, false, RunNameWarningPass},
});

inline constexpr std::size_t kPassCount = kPasses.size();

}  // namespace kestrin
