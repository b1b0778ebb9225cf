#include "prepare/prepared_files.h"

#include "prepare/report.h"

namespace kestrin {
namespace {

constexpr std::string_view kSeparator =
    "-------------------------------------------------------------------------------";
static_assert(kSeparator.size() == 79);

std::string NotReadNote(const TextListReading& reading) {
  Report note;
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

std::string UploadBytes(const RowLists& rows) {
  Report upload;  // the same CR LF lines as the report
  for (std::size_t i = 0; i < rows.size(); ++i) {
    upload.Line(rows.TYPE_LIST[i], ";", rows.TIN_LIST[i], ";", rows.NAME_LIST[i], ";");
  }
  return upload.bytes();
}

}  // namespace

PreparedFiles PrepareFiles(RowLists rows, const TextListReading& reading,
                           std::string_view list_path, const CalendarDate& today) {
  PreparedFiles files;
  files.not_read_note = NotReadNote(reading);

  Report report;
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

  files.report = report.Take();
  files.upload = UploadBytes(rows);
  files.rows_written = rows.size();
  return files;
}

}  // namespace kestrin
