#pragma once

#include <optional>
#include <string>
#include <vector>

#include "results/list_join.h"
#include "results/result_codes.h"

namespace kestrin {

// What a conversion did, for the summaries the window and the command line
// show: the lines counted by result code, as the workbook's summary sheet
// shows them, and, joined to a payee list, how the two account for each
// other.
struct ConversionSummary : ResultCounts {
  bool ready = false;  // the workbook written and "File is ready." said
  std::string workbook_path;
  std::vector<std::string> results_paths;  // each results file read, in order
  std::optional<std::string> list_path;    // the list joined to, if any
  JoinCounts join;                         // joined only
};

// The lines that say what a conversion did, beneath "File is ready.": lines
// converted, the lines of each code, those without one, the match rate;
// joined, the list and its counts; and the workbook's path, one line each
// without a line end.
std::vector<std::string> SummaryLines(const ConversionSummary& summary);

}  // namespace kestrin
