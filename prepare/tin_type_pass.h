#pragma once

#include "prepare/report.h"
#include "prepare/row_lists.h"

namespace kestrin {

// Section 3: reports and queues every row whose type is not "1", "2" or "3".
void RunTinTypePass(Report& report, const RowLists& rows, DeleteList& DELETE_LIST);

}  // namespace kestrin
