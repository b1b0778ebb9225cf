/*
 * Walks the rows once, asks NeverIssuedReasons about each TIN and writes the answers to the
 * report, leaving the rows as they are.
 */
#include "prepare/tin_warning_pass.h"

#include "prepare/tin_rules.h"

namespace kestrin {

std::size_t RunTinWarningPass(Report& report, PayeeRows& rows, RowQueue& /*removals*/) {
  std::size_t warned = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view type = rows.type(i);
    const std::string_view tin = rows.tin(i);
    if (type == "3") {
      // Type 3 leaves the kind open, so one possible kind is enough: 666123456 breaks an SSN rule,
      // but 66 is a listed EIN prefix, so nothing is reported.
      if (NeverIssuedReasons(TinKind::kSsn, tin).empty() ||
          NeverIssuedReasons(TinKind::kEin, tin).empty()) {
        continue;
      }
      report.Line("  Line ", rows.line(i), " - TIN ", tin,
                  " cannot have been issued as an SSN, ITIN, ATIN or EIN. Name is ", rows.name(i),
                  ".");
      ++warned;
      continue;
    }
    const TinKind kind = type == "1" ? TinKind::kEin : TinKind::kSsn;
    const TinReasons reasons = NeverIssuedReasons(kind, tin);
    if (reasons.empty()) continue;
    for (const TinReason& reason : reasons) {
      report.Line("  Line ", rows.line(i), " - TIN ", tin,
                  " cannot have been issued: ", reason.before, reason.digits, reason.after,
                  ". Name is ", rows.name(i), ".");
    }
    // Counted once a row, however many lines it got: 000001234 as type 2 breaks the area and group
    // rules, two lines but one warning.
    ++warned;
  }
  if (warned == 0) report.Line("  - No TIN warnings.");
  return warned;
}

}  // namespace kestrin
