/*
 * Turns the counts and paths of a run into display lines, walking kPasses by index so that each
 * pass gets one line, with its removes flag choosing which of the two counts is shown.
 */
#include "prepare/preparation_summary.h"

namespace kestrin {

std::vector<std::string> SummaryLines(const PreparationSummary& summary) {
  std::vector<std::string> lines;
  if (!summary.read_as.empty()) lines.push_back("Read as: " + summary.read_as);
  lines.push_back("Rows read: " + std::to_string(summary.rows_read));
  for (std::size_t i = 0; i < kPasses.size(); ++i) {
    const std::string name(kPasses[i].name);
    if (kPasses[i].removes) {
      lines.push_back("Removed by the " + name + ": " + std::to_string(summary.removed_by_pass[i]));
    } else {
      lines.push_back("Kept with warnings by the " + name + ": " +
                      std::to_string(summary.warned_by_pass[i]));
    }
  }
  lines.push_back("Rows written: " + std::to_string(summary.rows_written));
  lines.push_back("Report: " + summary.report_path);
  // Row counts are added only when the list was split, since a single upload file takes all the
  // rows left.
  const bool parts = summary.uploads.size() > 1;
  for (const UploadFile& upload : summary.uploads) {
    lines.push_back("Upload file: " + upload.path +
                    (parts ? " (" + std::to_string(upload.rows) + " rows)" : ""));
  }
  return lines;
}

}  // namespace kestrin
