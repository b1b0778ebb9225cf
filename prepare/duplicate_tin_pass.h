#pragma once

#include <cstddef>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// "2. TIN DUPLICATES.": keeps the first row of each TIN and queues every
// later row with the same TIN, one line per later row, paired with the
// first. Lines come in the order of the first occurrences, then of the later
// ones. Warns about nothing: returns 0.
std::size_t RunDuplicateTinPass(Report& report, PayeeRows& rows, RowQueue& removals);

}  // namespace kestrin
