#pragma once

#include "prepare/report.h"
#include "prepare/row_lists.h"

namespace kestrin {

// Section 2: keeps the first row of each TIN and queues every later row with
// the same TIN, one line per later row, paired with the first. Lines come in
// the order of the first occurrences, then of the later ones.
void RunDuplicateTinPass(Report& report, const RowLists& rows, DeleteList& DELETE_LIST);

}  // namespace kestrin
