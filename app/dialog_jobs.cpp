#include "app/dialog_jobs.h"

#include <cstdio>

#include "common/text.h"
#include "results/result_codes.h"

DialogJobs RealDialogJobs() {
  return {
      [](const kestrin::PreparationInput& input, JobSink& sink) {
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

std::string PreparationDetails(const kestrin::PreparationSummary& summary) {
  std::string details;
  for (const std::string& line : kestrin::SummaryLines(summary)) {
    details += (details.empty() ? "" : "\n") + line;
  }
  return details;
}

std::string ConversionDetails(const kestrin::ConversionSummary& summary) {
  std::size_t matched = 0;
  for (std::size_t code = 0; code < summary.lines_by_code.size(); ++code)
    if (kestrin::IsMatch(static_cast<int>(code))) matched += summary.lines_by_code[code];
  std::string rate = "no lines to match";
  if (summary.lines > 0) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%%",
                  100.0 * static_cast<double>(matched) / static_cast<double>(summary.lines));
    rate = std::string(percent) + " matched";
  }
  return kestrin::GroupedCount(summary.lines) + " lines converted, " + rate +
         ".\nWorkbook: " + summary.workbook_path;
}
