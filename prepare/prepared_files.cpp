/*
 * Takes the loaded rows through the passes and composes the report and the upload files from what
 * is left. RunPasses shrinks the rows in place, so the uploads are planned after it. That one plan
 * both names the files in the report's closing and steers WriteUploads. The report is finished
 * before the first upload file is started, because starting a file completes the one before it.
 */
#include "prepare/prepared_files.h"

#include <algorithm>

#include "common/version.h"
#include "prepare/first_rows.h"
#include "prepare/output_names.h"
#include "prepare/upload_names.h"

namespace kestrin {
namespace {

constexpr std::string_view kSeparator =
    "-------------------------------------------------------------------------------";
static_assert(kSeparator.size() == 79);

}  // namespace

void RunPasses(PayeeRows& rows, Report& report, PreparationSummary& summary,
               const RemovalWatcher& watcher) {
  const KeptSortRoom room;  // the passes' sorts take turns with the same memory
  RowQueue removals;
  for (std::size_t p = 0; p < kPasses.size(); ++p) {
    const Pass& pass = kPasses[p];
    report.Line(kSeparator);
    report.EmptyLine();
    report.Line(pass.heading);
    if (pass.empty_line_after_heading) report.EmptyLine();
    // The pass queues positions and leaves the removal to the loop, so the positions still fit
    // `rows` when the watcher sees them. Rows the next pass sees are numbered anew.
    summary.warned_by_pass[p] = pass.run(report, rows, removals);
    summary.removed_by_pass[p] = removals.size();
    if (watcher && !removals.empty()) watcher(p, rows, removals);
    rows.Remove(removals);
    // The queue is shared by the passes: positions left in it would be counted again and would
    // take out the wrong rows.
    removals.clear();
    report.EmptyLine();
  }
}

namespace {

// The upload files the rows left take, with their rows.
std::vector<UploadFile> PlanUploads(std::size_t rows) {
  const std::size_t parts = UploadFileCount(rows);
  std::vector<UploadFile> uploads;
  for (std::size_t part = 1; part <= parts; ++part) {
    // With a limit of 100, 250 rows in 3 parts start at 0, 100 and 200 and take 100, 100 and 50.
    // The subtraction is unsigned, so no part may start beyond `rows`.
    const std::size_t before = (part - 1) * kMaxUploadRows;
    uploads.push_back({UploadFileName(part, parts), std::min(rows - before, kMaxUploadRows)});
  }
  return uploads;
}

void WriteClosing(Report& report, std::size_t rows_left, const std::vector<UploadFile>& uploads,
                  std::string_view list_sha256) {
  report.EmptyLine();
  report.Line("All of the errors listed above have been corrected.  The new file 'Ready for");
  report.Line("TIN Match.txt' is set to upload.");
  report.EmptyLine();
  report.Line("Total rows: ", rows_left);
  if (uploads.size() == 1) {
    report.Line("Upload file: ", uploads.front().path);
  } else {
    report.Line("Upload files (the service takes at most 100,000 rows a file):");
    for (const UploadFile& upload : uploads) {
      report.Line("  ", upload.path, " - ", upload.rows, " rows");
    }
  }
  // What the upload was made from and by, for the clerk's records of the match.
  report.Line("List SHA-256: ", list_sha256);
  report.Line("Kestrin version: ", KestrinVersion());
  report.EmptyLine();
  report.Line(
      "For help with TIN Matching, see the IRS page on Taxpayer Identification Number Matching:");
  report.Line("https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching");
}

// "TYPE;TIN;NAME;ACCOUNT" where a row has an account number, "TYPE;TIN;NAME;"
// where it has none, with the same CR LF as the report.
void WriteUploads(const PayeeRows& rows, const std::vector<UploadFile>& uploads,
                  PreparationOutputs& outputs) {
  std::size_t i = 0;
  for (const UploadFile& file : uploads) {
    Report& upload = outputs.StartUpload(file.path);
    // `i` runs on from file to file while `end` is fixed once a file: files of 100 and 50 rows
    // take rows 0 to 99 and 100 to 149. The planned counts must add up to rows.size().
    for (const std::size_t end = i + file.rows; i < end; ++i) {
      const PayeeRows::Texts row = rows.texts(i);
      // CleanLine does not look for line breaks, so one left in a field would split the row. An
      // empty account leaves the line ending in ";".
      upload.CleanLine(row.type, ';', row.tin, ';', row.name, ';', row.account);
    }
  }
}

}  // namespace

PreparationSummary PrepareFiles(PayeeRows rows, std::string_view list_path,
                                std::string_view list_sha256, const CalendarDate& today,
                                PreparationOutputs& outputs,
                                const std::vector<std::string>& read_notes) {
  PreparationSummary summary;
  summary.rows_read = rows.size();
  // Counted before the passes take rows out, so that the tally and rows_read speak of the same
  // rows.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PayeeRows::Texts row = rows.texts(i);
    if (LooksSwapped(row.tin, row.name)) ++summary.swapped_rows;
  }

  Report& report = outputs.report();
  report.Line("Today's Date: ", GetTodayText(today));
  report.Line("File being reviewed: ", list_path);
  for (const std::string& note : read_notes) report.Line(note);
  report.EmptyLine();
  report.Line("Potential Errors");
  RunPasses(rows, report, summary);

  // The paths are bare file names here, as StartUpload expects; the caller puts the folder in
  // front afterwards.
  summary.uploads = PlanUploads(rows.size());
  WriteClosing(report, rows.size(), summary.uploads, list_sha256);
  WriteUploads(rows, summary.uploads, outputs);
  summary.rows_written = rows.size();
  return summary;
}

}  // namespace kestrin
