#include "prepare/prepared_files.h"

namespace kestrin {
namespace {

constexpr std::string_view kSeparator =
    "-------------------------------------------------------------------------------";
static_assert(kSeparator.size() == 79);

std::string NotReadNote(const TextListReading& reading) {
  Report note;  // in memory
  switch (reading.stop) {
    case ListStop::kEndOfFile:
      return {};
    case ListStop::kBlankLine:
      note.Line("Rows not read: ", reading.rows_not_read,
                ". Reading stops at the first blank line (line ", reading.blank_line,
                " of the list).");
      break;
    case ListStop::kRowLimit:
      note.Line("Rows not read: ", reading.rows_not_read, ". The service takes at most ",
                MaxTextListRowsText(), " rows.");
      break;
  }
  std::string text = note.bytes();
  text.resize(text.size() - 2);  // without its CR LF
  return text;
}

// Each pass under its heading, its removals applied before the next.
void RunPasses(PayeeRows& rows, Report& report, PreparationSummary& summary) {
  RowQueue removals;
  for (std::size_t p = 0; p < kPasses.size(); ++p) {
    const Pass& pass = kPasses[p];
    report.Line(kSeparator);
    report.EmptyLine();
    report.Line(pass.heading);
    if (pass.empty_line_after_heading) report.EmptyLine();
    summary.warned_by_pass[p] = pass.run(report, rows, removals);
    summary.removed_by_pass[p] = removals.size();
    rows.Remove(removals);
    removals.clear();
    report.EmptyLine();
  }
}

void WriteClosing(Report& report, std::size_t rows_left, const std::string& not_read_note) {
  report.EmptyLine();
  report.Line("All of the errors listed above have been corrected.  The new file 'Ready for");
  report.Line("TIN Match.txt' is set to upload.");
  report.EmptyLine();
  report.Line("Total rows: ", rows_left);
  if (!not_read_note.empty()) report.Line(not_read_note);
  report.EmptyLine();
  report.Line(
      "For help with TIN Matching, see the IRS page on Taxpayer Identification Number Matching:");
  report.Line("https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching");
}

void WriteUpload(const PayeeRows& rows, Report& upload) {
  // The same CR LF lines as the report.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    upload.CleanLine(rows.type(i), ";", rows.tin(i), ";", rows.name(i), ";");
  }
}

}  // namespace

Report& OutputsInMemory::StartUpload(std::string_view name) {
  return uploads_.emplace_back(std::string(name), Report()).second;
}

PreparationSummary PrepareFiles(PayeeRows rows, const TextListReading& reading,
                                std::string_view list_path, const CalendarDate& today,
                                PreparationOutputs& outputs) {
  PreparationSummary summary;
  summary.rows_read = rows.size();
  summary.rows_not_read = reading.rows_not_read;
  summary.not_read_note = NotReadNote(reading);

  Report& report = outputs.report();
  report.Line("Today's Date: ", GetTodayText(today));
  report.Line("File being reviewed: ", list_path);
  report.EmptyLine();
  report.Line("Potential Errors");
  RunPasses(rows, report, summary);
  WriteClosing(report, rows.size(), summary.not_read_note);

  WriteUpload(rows, outputs.StartUpload(kUploadFileName));
  summary.rows_written = rows.size();
  return summary;
}

}  // namespace kestrin
