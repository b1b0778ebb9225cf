/*
 * Joins the dialog to the two runs and words their success. Each job passes its sink to the run
 * for both messages and progress, and stores the details text only when the summary says ready,
 * for the dialog to show after the job has ended.
 */
#include "app/dialog_jobs.h"

#include <array>
#include <cstdio>

#include "common/text.h"
#include "prepare/prepared_files.h"
#include "results/result_codes.h"

DialogJobs RealDialogJobs() {
  return {
      [](const kestrin::PreparationInput& input, JobSink& sink) {
        // The password prompt comes from the sink, where the dialog puts it before calling this
        // job.
        const kestrin::PreparationSummary summary = kestrin::RunPreparation(
            input, sink, {.progress = &sink, .passwords = sink.Passwords()});
        if (summary.ready) sink.SetDetails(PreparationDetails(summary), input.folder);
      },
      [](const kestrin::ConversionInput& input, JobSink& sink) {
        const kestrin::ConversionSummary summary =
            kestrin::RunConversion(input, sink, {.progress = &sink});
        if (summary.ready) sink.SetDetails(ConversionDetails(summary), input.folder);
      },
  };
}

namespace {

// "1 row was" or "12 rows were".
std::string RowsWere(std::size_t rows) {
  return kestrin::GroupedCount(rows) + (rows == 1 ? " row was" : " rows were");
}

std::size_t Sum(const std::array<std::size_t, kestrin::kPassCount>& counts) {
  std::size_t sum = 0;
  for (const std::size_t count : counts) sum += count;
  return sum;
}

}  // namespace

std::string PreparationDetails(const kestrin::PreparationSummary& summary) {
  const std::size_t removed = Sum(summary.removed_by_pass);
  const std::size_t warned = Sum(summary.warned_by_pass);
  std::string details = kestrin::GroupedCount(summary.rows_written) + " of " +
                        kestrin::GroupedCount(summary.rows_read) + " rows are ready to upload";
  if (summary.uploads.size() > 1) {
    details += ", split into " + std::to_string(summary.uploads.size()) + " files of at most " +
               kestrin::GroupedCount(kestrin::kMaxUploadRows) + " rows: upload each of them.";
  } else {
    details += ".";
  }
  // One row removed and two warned gives "1 row was removed and 2 rows were kept with warnings to
  // check"; with none removed, the second part follows "No row was removed; ".
  details +=
      "\n" + (removed == 0 ? std::string("No row was removed") : RowsWere(removed) + " removed");
  if (warned > 0)
    details += (removed == 0 ? "; " : " and ") + RowsWere(warned) + " kept with warnings to check";
  details += removed + warned > 0 ? ": Potential Errors.txt says which and why.\n" : ".\n";
  for (const std::string& line : kestrin::SummaryLines(summary)) details += "\n" + line;
  return details;
}

std::string ConversionDetails(const kestrin::ConversionSummary& summary) {
  std::size_t matched = 0;
  // The index in lines_by_code is the result code itself, so lines count as matched when IsMatch
  // accepts their index.
  for (std::size_t code = 0; code < summary.lines_by_code.size(); ++code)
    if (kestrin::IsMatch(static_cast<int>(code))) matched += summary.lines_by_code[code];
  std::string rate = "no lines to match";
  // Without lines the rate stays in words, as the division would be 0 by 0. For 2 matched of 3 the
  // rate is 66.7%.
  if (summary.lines > 0) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%%",
                  100.0 * static_cast<double>(matched) / static_cast<double>(summary.lines));
    rate = std::string(percent) + " matched";
  }
  return kestrin::GroupedCount(summary.lines) + " lines converted, " + rate +
         ".\nWorkbook: " + summary.workbook_path;
}
