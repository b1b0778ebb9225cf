/*
 * Turns the figures of a run into text and judges whether a row's TIN and name stand in each
 * other's place. The tally of such rows is taken with LooksSwapped while the list is still whole,
 * and NothingToUpload later weighs it against the rows read. SummaryLines and NothingToUpload
 * change nothing in the summary, and both walk kPasses by index, so the per-pass counts must be in
 * the order of kPasses.
 */
#include "prepare/preparation_summary.h"

#include <algorithm>

#include "common/text/text.h"

namespace kestrin {

std::vector<std::string> SummaryLines(const PreparationSummary& summary) {
  std::vector<std::string> lines;
  if (!summary.read_as.empty()) lines.push_back("Read as: " + summary.read_as);
  if (summary.columns) {
    for (std::string& line : DescribeColumns(*summary.columns)) lines.push_back(std::move(line));
    if (std::string line = DescribeHeaderNotFollowed(*summary.columns); !line.empty()) {
      lines.push_back(std::move(line));
    }
  }
  lines.push_back("Rows read: " + std::to_string(summary.rows_read));
  if (summary.blank_rows_skipped > 0) {
    lines.push_back("Blank rows skipped: " + GroupedCount(summary.blank_rows_skipped));
  }
  // A pass gets one line, for its removals or for its warnings, even when the count is 0, unlike
  // the blank rows above.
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
  // With a single file its row count would repeat the "Rows written" line.
  const bool parts = summary.uploads.size() > 1;
  for (const UploadFile& upload : summary.uploads) {
    lines.push_back("Upload file: " + upload.path +
                    (parts ? " (" + std::to_string(upload.rows) + " rows)" : ""));
  }
  if (!summary.replaced_list.empty()) {
    lines.push_back("Replaced the outputs of: " + summary.replaced_list);
  }
  return lines;
}

Failure NothingToUpload(const PreparationSummary& summary, std::string_view list_path) {
  // The text begins in mid-sentence, to be read after an opening phrase and not on its own.
  std::string message =
      "of its " + GroupedCount(summary.rows_read) + (summary.rows_read == 1 ? " row" : " rows");
  std::vector<std::string> removals;
  for (std::size_t i = 0; i < kPasses.size(); ++i) {
    if (!kPasses[i].removes) continue;
    removals.push_back((removals.empty() ? "the " + std::string(kPasses[i].name) + " removed "
                                         : "the " + std::string(kPasses[i].name) + " ") +
                       GroupedCount(summary.removed_by_pass[i]));
  }
  // The first item is tested for before the last, so a lone removal gets a comma and no "and".
  // Three passes A, B and C give "of its 5 rows, the A removed 3, the B 1 and the C 1."
  for (std::size_t k = 0; k < removals.size(); ++k) {
    message += k == 0 ? ", " : k + 1 == removals.size() ? " and " : ", ";
    message += removals[k];
  }
  message += ".";
  // Strictly more than half: 2 swapped rows of 4 give 4 > 4 and no hint, 3 of 4 give 6 > 4 and the
  // hint. A list without rows gives none.
  if (summary.swapped_rows * 2 > summary.rows_read) {
    if (summary.text_list) {
      message +=
          " The TIN and the name look swapped: most lines hold a name where the TIN goes and "
          "nine digits where the name goes (each line is TYPE;TIN;NAME;).";
    } else if (summary.columns && summary.columns->reading == ListReading::kByHeader) {
      // The header row put the columns where they are.
      const ListColumns& columns = *summary.columns;
      const std::string tin = "column " + ColumnLetters(columns.tin.index);
      const std::string names = NameColumnsText(columns);
      message += " The TIN and name columns look swapped: most rows hold a name in " + tin +
                 " and nine digits in " + names + " (the header row names " + tin +
                 " as the TIN, " + names + " as the name).";
    } else {
      message +=
          " Columns A and B look swapped: most rows hold a name in column A and nine digits in "
          "column B (the TIN goes in column A, the name in column B).";
    }
  }
  return Failure{.reason = std::move(message),
                 .action = "prepare",
                 .path = std::string(list_path),
                 .form = Failure::Form::kNothingToUpload};
}

bool LooksSwapped(std::string_view tin, std::string_view name) {
  // The name first: nearly every name has a letter where it starts.
  const auto in_tin = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == ' '; };
  // The test for an empty name must come first, as front() needs a character.
  if (name.empty() || !in_tin(name.front())) return false;
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (std::none_of(tin.begin(), tin.end(), is_letter)) return false;
  std::size_t digits = 0;
  // "12-3456789" counts nine digits and passes; "3M" got past the first character but ends here at
  // the "M", and "12-345" fails on the count.
  for (const char c : name) {
    if (c == '-' || c == ' ') continue;
    if (c < '0' || c > '9') return false;
    ++digits;
  }
  return digits == 9;
}

}  // namespace kestrin
