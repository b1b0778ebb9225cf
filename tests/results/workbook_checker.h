#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrin::testing {

// One data row of the results sheet: no cell, or the cell's text, per column
// A to E (E, the account number, only where a line has one), then, joined to
// a list, G (the list's line) and H (the name in the list). Column F, the
// next step, follows from D.
using SheetRow = std::array<std::optional<std::string>, 7>;

// A row of the list that the "Follow-up" sheet lists after the results lines.
struct ListFollowUpRow {
  std::string code;  // "not sent" or "no answer"
  std::string tin;
  std::string name;
  std::string account;
  std::string next_step;
  unsigned list_line;
};

// The payee list a workbook was joined to, as its summary and follow-up
// sheets must show it.
struct JoinedList {
  std::string path;
  std::size_t rows = 0;
  std::size_t not_sent = 0;
  std::size_t without_result = 0;
  std::size_t lines_without_list_row = 0;
  std::vector<ListFollowUpRow> follow_up;
};

struct WorkbookFacts {
  // The results files converted, whose size, SHA-256 and modification time
  // the summary must give; none when they no longer hold what was converted
  // (those facts are then checked for their form only).
  std::optional<std::vector<std::string>> results_files;
  std::optional<JoinedList> list;
};

// Reads the workbook with openpyxl and compares it with the conversion's
// layout, `rows` (below the header) and `facts`. Returns "" when they agree,
// else every difference, one per line. Only where Python is at hand
// (kPythonAtHand): the Windows tests run under Wine, which has none; their
// workbooks are compared part by part with the Linux ones instead
// (scripts/windows-smoke.sh).
std::string CheckWorkbook(const std::string& workbook, const std::vector<SheetRow>& rows,
                          const WorkbookFacts& facts = {});

}  // namespace kestrin::testing
