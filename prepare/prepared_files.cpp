#include "prepare/prepared_files.h"

#include "prepare/report.h"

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

void WriteUpload(const RowLists& rows, Report& upload) {
  // The same CR LF lines as the report.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    upload.CleanLine(rows.TYPE_LIST[i], ";", rows.TIN_LIST[i], ";", rows.NAME_LIST[i], ";");
  }
}

PreparedFiles Prepare(RowLists rows, const TextListReading& reading, std::string_view list_path,
                      const CalendarDate& today, Report& report, Report& upload) {
  PreparedFiles files;
  files.not_read_note = NotReadNote(reading);

  report.Line("Today's Date: ", GetTodayText(today));
  report.Line("File being reviewed: ", list_path);
  report.EmptyLine();
  report.Line("Potential Errors");

  DeleteList DELETE_LIST;
  for (std::size_t p = 0; p < kPasses.size(); ++p) {
    const Pass& pass = kPasses[p];
    report.Line(kSeparator);
    report.EmptyLine();
    report.Line(pass.heading);
    if (pass.empty_line_after_heading) report.EmptyLine();
    files.warned_by_pass[p] = pass.run(report, rows, DELETE_LIST);
    files.removed_by_pass[p] = DELETE_LIST.size();
    RemoveRows(rows, DELETE_LIST);
    DELETE_LIST.clear();
    report.EmptyLine();
  }

  report.EmptyLine();
  report.Line("All of the errors listed above have been corrected.  The new file 'Ready for");
  report.Line("TIN Match.txt' is set to upload.");
  report.EmptyLine();
  report.Line("Total rows: ", rows.size());
  if (!files.not_read_note.empty()) report.Line(files.not_read_note);
  report.EmptyLine();
  report.Line(
      "For help with TIN Matching, see the IRS page on Taxpayer Identification Number Matching:");
  report.Line("https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching");

  WriteUpload(rows, upload);
  files.rows_written = rows.size();
  files.failure = report.Finish();
  if (auto failure = upload.Finish(); failure && !files.failure) files.failure = failure;
  return files;
}

}  // namespace

PreparedFiles PrepareFiles(RowLists rows, const TextListReading& reading,
                           std::string_view list_path, const CalendarDate& today) {
  Report report;
  Report upload;
  PreparedFiles files = Prepare(std::move(rows), reading, list_path, today, report, upload);
  files.report = report.Take();
  files.upload = upload.Take();
  return files;
}

PreparedFiles PrepareFiles(RowLists rows, const TextListReading& reading,
                           std::string_view list_path, const CalendarDate& today,
                           PendingFile& report_file, PendingFile& upload_file) {
  Report report(report_file);
  Report upload(upload_file);
  return Prepare(std::move(rows), reading, list_path, today, report, upload);
}

}  // namespace kestrin
