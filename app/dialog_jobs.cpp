#include "app/dialog_jobs.h"

#include <array>
#include <cstdio>

#include "common/text.h"
#include "prepare/prepared_files.h"
#include "prepare/row_outcomes.h"
#include "results/result_codes.h"

DialogJobs RealDialogJobs() {
  return {
      [](const kestrin::PreparationInput& input, JobSink& sink) {
        const kestrin::PreparationSummary summary = kestrin::RunPreparation(
            input, sink, {.progress = &sink, .passwords = sink.Passwords()});
        if (summary.ready) sink.SetDetails(PreparationDetails(summary), input.folder);
      },
      [](const ConvertRequest& input, JobSink& sink) {
        // A list named in the payee list box is the one these results answer.
        std::optional<kestrin::PreparedList> list;
        if (!input.list.path.empty() && !input.path.empty()) {
          auto prepared = kestrin::PrepareInMemory(
              input.list, {.progress = &sink, .passwords = sink.Passwords()});
          if (auto* failure = std::get_if<kestrin::Failure>(&prepared)) {
            kestrin::SayFailure(sink, *failure);
            return;
          }
          list = std::move(std::get<kestrin::PreparedList>(prepared));
        }
        const kestrin::ConversionSummary summary = kestrin::RunConversion(
            input, sink, {.progress = &sink, .list = list ? &*list : nullptr});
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
  details +=
      "\n" + (removed == 0 ? std::string("No row was removed") : RowsWere(removed) + " removed");
  if (warned > 0)
    details += (removed == 0 ? "; " : " and ") + RowsWere(warned) + " kept with warnings to check";
  details += removed + warned > 0 ? ": Potential Errors.txt says which and why.\n" : ".\n";
  for (const std::string& line : kestrin::SummaryLines(summary)) details += "\n" + line;
  return details;
}

std::string ConversionDetails(const kestrin::ConversionSummary& summary) {
  std::string rate = "no lines to match";
  if (const auto share = kestrin::MatchRate(summary)) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%%", 100.0 * *share);
    rate = std::string(percent) + " matched";
  }
  std::string details = kestrin::GroupedCount(summary.lines) + " lines converted, " + rate + ".\n";
  if (summary.list_path) {
    const kestrin::JoinCounts& join = summary.join;
    const std::size_t unanswered = join.rows_without_result;
    const std::size_t unmatched = join.lines_without_list_row;
    details += "Joined to the payee list: " + RowsWere(join.rows_not_sent) + " not sent and " +
               kestrin::GroupedCount(unanswered) +
               (unanswered == 1 ? " row sent has" : " rows sent have") +
               " no result (the Follow-up sheet lists them); " + kestrin::GroupedCount(unmatched) +
               (unmatched == 1 ? " line has" : " lines have") + " no row in the list.\n";
  }
  for (const std::string& line : kestrin::SummaryLines(summary)) details += "\n" + line;
  return details;
}
