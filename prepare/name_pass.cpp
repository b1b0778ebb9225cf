#include "prepare/name_pass.h"

#include "common/text/text.h"
#include "common/text/utf8.h"
#include "prepare/account_numbers.h"

namespace kestrin {
namespace {

// The lines for one row, in this order: the trade name left out, LAST,
// FIRST turned round, invalid characters, accented letters, the name
// shortened. Each shows the name as the list holds it (`listed`, trimmed),
// so the clerk finds it there.
void ReportSentName(Report& report, std::uint32_t line, std::string_view listed,
                    const SentName& sent) {
  listed = Trim(listed);
  if (!sent.trade_marker.empty()) {
    report.Line("Line ", line, " - Name (", listed, ") holds a trade name after ",
                sent.trade_marker, ": sent as ", sent.name);
  }
  if (sent.reordered) {
    report.Line("Line ", line, " - Name (", listed, ") is written LAST, FIRST: sent as ",
                sent.name);
  }
  if (!sent.invalid.empty()) {
    report.Line("Line ", line, " - Name (", listed, ") contains ", sent.invalid);
  }
  if (sent.accented) {
    report.Line("Line ", line, " - Name (", listed, ") has accented letters, sent as ", sent.name);
  }
  if (sent.too_long) {
    report.Line("  Line ", line, " - Name has been truncated.");
    report.Line("  Line ", line, " - ", listed, ", Length = ", CountUtf8Characters(listed));
    report.Line("  Line ", line, " - ", sent.shortened, ", Length = ", sent.shortened.size());
    report.EmptyLine();
  }
}

}  // namespace

std::size_t RunNamePass(Report& report, PayeeRows& rows, RowQueue& removals) {
  std::size_t empty_names = 0;
  SentName sent;  // its buffers are kept from row to row
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view listed = rows.name(i);
    if (!IsSentAsListed(listed)) {  // most names are: nothing to change or report
      MakeSentName(listed, rows.type(i), sent);
      ReportSentName(report, rows.line(i), listed, sent);
      rows.ShortenName(i, sent.name);  // `listed` is overwritten from here on
      rows.SetNameNotes(i, sent.notes);
      // An empty name stays in the list until its row is removed after the pass.
      if (sent.name.empty()) {
        report.Line("  Line ", rows.line(i), " - Name is empty. Record deleted.");
        ++empty_names;
        removals.push_back(static_cast<std::uint32_t>(i));
        continue;
      }
    }
    CleanAccount(report, rows, i);
  }
  if (empty_names == 0) report.Line("  - No empty names were found.");
  return 0;
}

}  // namespace kestrin
