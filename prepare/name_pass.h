#pragma once

#include <cstddef>

#include "prepare/payee_rows.h"
#include "prepare/report.h"
#include "prepare/sent_name.h"

namespace kestrin {

// "4. NAME QUALITY.": makes every name the one sent (MakeSentName), in
// place, and says what it changed, showing each name as the list holds it;
// keeps with each row what the name warnings need (PayeeRows::name_notes);
// queues the rows whose name ends up empty; then makes the account number of
// every row kept what is sent (CleanAccount). Warns about nothing: returns 0.
std::size_t RunNamePass(Report& report, PayeeRows& rows, RowQueue& removals);

}  // namespace kestrin
