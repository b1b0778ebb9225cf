#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// A name on more rows than this is warned about: the service may lock a user
// out over names repeated in one file.
inline constexpr std::size_t kMostRowsOfOneName = 3;

// Why a name as sent, on a row of `type` with the name pass's `notes`
// (NameNote bits), may not match the name on file for its TIN, "; " between
// reasons, in a fixed order: no legal name before a trade-name marker, a
// LAST, FIRST kept in that order, and on an SSN row a title first, a suffix
// last or a business word; then C/O, ATTN or FBO. "" when there is none.
// Written into `reasons`, a buffer kept from row to row.
void NameWarningReasons(std::string_view sent_name, std::string_view type, std::uint8_t notes,
                        std::string& reasons);

// "6. NAME WARNINGS.": one line for each row kept whose name may not match
// (NameWarningReasons), and one for each name on more than
// kMostRowsOfOneName rows (compared without regard to case) naming all of
// them, at its first row; each with the name control the service derives
// (NameControl). Removes nothing; returns the rows warned about.
std::size_t RunNameWarningPass(Report& report, PayeeRows& rows, RowQueue& removals);

}  // namespace kestrin
