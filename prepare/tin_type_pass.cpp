/*
 * Compares each row's type as a whole string, so "", "01" or "1 " is reported and its index queued
 * just as "4" is.
 */
#include "prepare/tin_type_pass.h"

namespace kestrin {

std::size_t RunTinTypePass(Report& report, PayeeRows& rows, RowQueue& removals) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view type = rows.type(i);
    if (type == "1" || type == "2" || type == "3") continue;
    report.Line("Line ", rows.line(i), " - Type is ", type, ", which is incorrect.");
    removals.push_back(static_cast<std::uint32_t>(i));
  }
  if (removals.empty()) report.Line("  - All TIN types have value of 1, 2 or 3.");
  return 0;
}

}  // namespace kestrin
