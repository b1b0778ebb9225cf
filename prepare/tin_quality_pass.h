#pragma once

#include "prepare/report.h"
#include "prepare/row_lists.h"

namespace kestrin {

// Section 1: reports empty, short, long, non-numeric and placeholder TINs and
// queues their rows. A row survives only with nine digits that are not a
// placeholder.
void RunTinQualityPass(Report& report, const RowLists& rows, DeleteList& DELETE_LIST);

}  // namespace kestrin
