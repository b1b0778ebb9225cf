/*
 * Supplies the window's two jobs and words what they did. Each job takes its output folder from
 * the sink and reports progress there, and leaves its details in the sink only when the run's
 * summary is ready. A conversion may first prepare the payee list in memory, and goes no further
 * if that fails. The details begin with sentences made from the counts, followed by a blank line
 * and the summary's lines.
 */
#include "app/dialog_jobs.h"

#include <array>
#include <string>
#include <vector>

#include "common/system/path_parts.h"
#include "common/text/text.h"
#include "prepare/list_columns.h"
#include "prepare/row_outcomes.h"
#include "prepare/upload_names.h"
#include "results/result_codes.h"

DialogJobs RealDialogJobs() {
  return {
      [](const kestrin::PreparationInput& input, JobSink& sink) {
        // The sink serves both as the place for messages and as the progress to report to, and it
        // also holds the passwords and any other output folder.
        const kestrin::PreparationSummary summary =
            kestrin::RunPreparation(input, sink,
                                    {.output_folder = sink.OutputFolder(),
                                     .progress = &sink,
                                     .passwords = sink.Passwords()});
        // A run that is not ready sets no details. The folder handed over is the one in the sink
        // or, without one, the input's own.
        if (summary.ready)
          sink.SetDetails(PreparationDetails(summary), sink.OutputFolder().value_or(input.folder));
      },
      [](const ConvertRequest& input, JobSink& sink) {
        // A list named in the payee list box is the one these results answer.
        std::optional<kestrin::PreparedList> list;
        // With no results file named, the list is not read at all: RunConversion is called without
        // it and deals with the empty path.
        if (!input.list.path.empty() && !input.path.empty()) {
          auto prepared = kestrin::PrepareInMemory(
              input.list, {.progress = &sink, .passwords = sink.Passwords()});
          // The list's failure is said in the same sink as the conversion's messages, and the
          // return keeps the results from being converted without the list the user named.
          if (auto* failure = std::get_if<kestrin::Failure>(&prepared)) {
            kestrin::SayFailure(sink, *failure);
            return;
          }
          list = std::move(std::get<kestrin::PreparedList>(prepared));
        }
        // The options point into the local list, which must therefore live until RunConversion
        // returns. Null means there is no list to join.
        const kestrin::ConversionSummary summary =
            kestrin::RunConversion(input, sink,
                                   {.output_folder = sink.OutputFolder(),
                                    .progress = &sink,
                                    .list = list ? &*list : nullptr});
        if (summary.ready)
          sink.SetDetails(ConversionDetails(summary), sink.OutputFolder().value_or(input.folder));
      },
  };
}

namespace {

// "1 row was" or "12 rows were".
std::string RowsWere(std::size_t rows) {
  // Only exactly one takes the singular, so zero reads "0 rows were".
  return kestrin::GroupedCount(rows) + (rows == 1 ? " row was" : " rows were");
}

std::size_t Sum(const std::array<std::size_t, kestrin::kPassCount>& counts) {
  std::size_t sum = 0;
  for (const std::size_t count : counts) sum += count;
  return sum;
}

// Up to this many upload files are named one a line; more are one line.
constexpr std::size_t kUploadsNamedEach = 3;

// The lines kestrin-cli prints beneath "File is ready." (SummaryLines), as
// the window shows them: numbers grouped as everywhere in the window
// ("Rows read: 1,000,000", "(100,000 rows)"), and many upload files in one
// line ("20 upload files in /lists: Ready for TIN Match (1 of 20).txt …
// (20 of 20).txt"), so the box stays short.
std::vector<std::string> WindowSummaryLines(const kestrin::PreparationSummary& summary) {
  using kestrin::GroupedCount;
  // Lines for things that may be absent (the kind read, the columns, blank rows, a replaced list)
  // are left out when there is nothing to say; the counts of the passes are shown even when zero.
  std::vector<std::string> lines;
  if (!summary.read_as.empty()) lines.push_back("Read as: " + summary.read_as);
  if (summary.columns) {
    for (std::string& line : kestrin::DescribeColumns(*summary.columns)) {
      lines.push_back(std::move(line));
    }
    if (std::string line = kestrin::DescribeHeaderNotFollowed(*summary.columns); !line.empty()) {
      lines.push_back(std::move(line));
    }
  }
  lines.push_back("Rows read: " + GroupedCount(summary.rows_read));
  if (summary.blank_rows_skipped > 0)
    lines.push_back("Blank rows skipped: " + GroupedCount(summary.blank_rows_skipped));
  // One index serves kPasses and both arrays of counts, so the three must keep the same order. A
  // pass shows one count, removed or warned, according to its removes flag.
  for (std::size_t i = 0; i < kestrin::kPasses.size(); ++i) {
    const std::string name(kestrin::kPasses[i].name);
    lines.push_back(kestrin::kPasses[i].removes
                        ? "Removed by the " + name + ": " + GroupedCount(summary.removed_by_pass[i])
                        : "Kept with warnings by the " + name + ": " +
                              GroupedCount(summary.warned_by_pass[i]));
  }
  lines.push_back("Rows written: " + GroupedCount(summary.rows_written));
  lines.push_back("Report: " + summary.report_path);
  const std::vector<kestrin::UploadFile>& uploads = summary.uploads;
  // Past this test there are at least four uploads, so front and back exist. The folder is taken
  // from the first alone, which stands for the rest.
  if (uploads.size() > kUploadsNamedEach) {
    const std::string first = kestrin::NameOf(uploads.front().path);
    const std::string last = kestrin::NameOf(uploads.back().path);
    // "(20 of 20).txt": the last name from where it differs from the first.
    const std::size_t part = last.rfind(" (");
    // "/lists/" loses its last character and becomes "/lists"; "/" is kept for its length, and
    // "C:\\" for the colon before its separator.
    std::string folder = kestrin::FolderOf(uploads.front().path);
    // Without its last separator, unless that is all there is to it ("/", "C:\\").
    if (folder.size() > 1 && folder[folder.size() - 2] != ':') folder.pop_back();
    // In "Ready for TIN Match (20 of 20).txt" the search stops at the space before the bracket,
    // and part + 1 skips that space. A last name without " (" is given whole.
    lines.push_back(GroupedCount(uploads.size()) + " upload files in " + folder + ": " + first +
                    " \u2026 " + (part == std::string::npos ? last : last.substr(part + 1)));
  } else {
    for (const kestrin::UploadFile& upload : uploads) {
      lines.push_back("Upload file: " + upload.path +
                      (uploads.size() > 1 ? " (" + GroupedCount(upload.rows) + " rows)" : ""));
    }
  }
  if (!summary.replaced_list.empty())
    lines.push_back("Replaced the outputs of: " + summary.replaced_list);
  return lines;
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
  // With 12 rows removed and 1 warned of: "12 rows were removed and 1 row was kept with warnings
  // to check". With none removed, a semicolon joins the parts, as "No row was removed and" would
  // read wrongly.
  details +=
      "\n" + (removed == 0 ? std::string("No row was removed") : RowsWere(removed) + " removed");
  if (warned > 0)
    details += (removed == 0 ? "; " : " and ") + RowsWere(warned) + " kept with warnings to check";
  // The report is pointed to only when some row was removed or warned of. The line break here and
  // the one before each summary line together make the blank line between.
  details += removed + warned > 0 ? ": Potential Errors.txt says which and why.\n" : ".\n";
  for (const std::string& line : WindowSummaryLines(summary)) details += "\n" + line;
  return details;
}

std::string ConversionDetails(const kestrin::ConversionSummary& summary) {
  const std::string percent = kestrin::MatchRatePercent(summary);
  // An empty percentage stands for no rate to give, and so gets words instead of a bare "
  // matched".
  const std::string rate = percent.empty() ? "no lines to match" : percent + " matched";
  std::string details = kestrin::GroupedCount(summary.lines) + " lines converted, " + rate + ".\n";
  // Set when the results were joined to a list; otherwise the counts of the join are not
  // mentioned.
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
  // These lines come straight from kestrin::SummaryLines, unlike a preparation's, which
  // WindowSummaryLines words anew.
  for (const std::string& line : kestrin::SummaryLines(summary)) details += "\n" + line;
  return details;
}
