#pragma once

#include <cstddef>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// "1. TIN QUALITY.": makes a TIN of nine digits with hyphens or spaces
// between them (a text list's 412-55-0198) its digits, saying so; reports
// empty, short, long, non-numeric and placeholder TINs and queues their rows.
// A row survives only with nine digits that are not a placeholder. Warns
// about nothing: returns 0.
std::size_t RunTinQualityPass(Report& report, PayeeRows& rows, RowQueue& removals);

}  // namespace kestrin
