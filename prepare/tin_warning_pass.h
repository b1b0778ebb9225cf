#pragma once

#include <cstddef>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// "5. TIN WARNINGS.": reports every TIN that cannot have been issued as its
// type says (type 3: as neither an SSN, ITIN or ATIN nor an EIN), one line
// per broken rule. Removes nothing: the service is the judge. Returns the
// number of rows warned about. Runs on TINs of nine digits, as the earlier
// passes leave.
std::size_t RunTinWarningPass(Report& report, PayeeRows& rows, RowQueue& removals);

}  // namespace kestrin
