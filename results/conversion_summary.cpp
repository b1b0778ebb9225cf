/*
 * Turns the counts of a finished conversion into label and value lines for display, adding the
 * list's lines only when one was joined.
 */
#include "results/conversion_summary.h"

namespace kestrin {

std::vector<std::string> SummaryLines(const ConversionSummary& summary) {
  std::vector<std::string> lines;
  const auto count = [&lines](const std::string& label, std::size_t value) {
    lines.push_back(label + ": " + std::to_string(value));
  };
  count("Lines converted", summary.lines);
  // The index is the code itself, and a code that no line has still gets its line, such as "Code
  // 3: 0".
  for (std::size_t code = 0; code < summary.lines_by_code.size(); ++code) {
    count("Code " + std::to_string(code), summary.lines_by_code[code]);
  }
  count("No recognised code", summary.lines_without_code);
  // An empty rate text is taken to mean that there were no lines to divide by.
  if (const std::string rate = MatchRatePercent(summary); !rate.empty()) {
    lines.push_back("Match rate: " + rate + " (" + std::to_string(summary.matched()) + " of " +
                    std::to_string(summary.lines) + " lines with code 0, 6, 7 or 8)");
  } else {
    lines.push_back("Match rate: no lines");
  }
  // The path, not the counts, decides this: without a list, `join` says nothing.
  if (summary.list_path) {
    lines.push_back("List: " + *summary.list_path);
    count("List rows", summary.join.list_rows);
    count("List rows not sent", summary.join.rows_not_sent);
    count("List rows sent without a result", summary.join.rows_without_result);
    count("Lines without a list row", summary.join.lines_without_list_row);
  }
  lines.push_back("Workbook: " + summary.workbook_path);
  return lines;
}

}  // namespace kestrin
