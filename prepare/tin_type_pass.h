#pragma once

#include <cstddef>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// "3. TIN TYPE QUALITY.": reports and queues every row whose type is not
// "1", "2" or "3". Warns about nothing: returns 0.
std::size_t RunTinTypePass(Report& report, PayeeRows& rows, RowQueue& removals);

}  // namespace kestrin
