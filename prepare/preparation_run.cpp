#include "preparation_run.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <variant>

#include "duplicate_tin_pass.h"
#include "name_pass.h"
#include "pending_file.h"
#include "read_file.h"
#include "report.h"
#include "row_lists.h"
#include "sheet_list.h"
#include "path_parts.h"
#include "text_list.h"
#include "tin_quality_pass.h"
#include "tin_type_pass.h"

namespace kestrin {
namespace {

constexpr std::string_view kSeparator =
    "-------------------------------------------------------------------------------";
static_assert(kSeparator.size() == 79);

using Pass = void (*)(Report&, RowLists&, DeleteList&);

struct Section {
  std::string_view heading;
  bool empty_line_after_heading;
  Pass pass;
};

// The four passes in their fixed order; each runs on what the previous left.
constexpr std::array<Section, 4> kSections = {{
    {"1. TIN QUALITY.", false,
     [](Report& r, RowLists& rows, DeleteList& d) { RunTinQualityPass(r, rows, d); }},
    {"2. TIN DUPLICATES.", true,
     [](Report& r, RowLists& rows, DeleteList& d) { RunDuplicateTinPass(r, rows, d); }},
    {"3. TIN TYPE QUALITY.", true,
     [](Report& r, RowLists& rows, DeleteList& d) { RunTinTypePass(r, rows, d); }},
    {"4. NAME QUALITY.", true, RunNamePass},
}};

enum class ListKind { kText, kSheet, kOther };

ListKind KindOf(const std::string& file_name) {
  std::string extension = GetFileExtension(file_name);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "txt") return ListKind::kText;
  if (extension == "xls" || extension == "xlsx") return ListKind::kSheet;
  return ListKind::kOther;
}

struct LoadedList {
  RowLists rows;
  TextListReading reading;
};

std::variant<LoadedList, Failure> LoadList(const std::string& path, ListKind kind,
                                           const FileSystem& fs) {
  LoadedList list;
  if (kind == ListKind::kSheet) {
    if (auto failure = LoadSheetList(path, list.rows)) return *failure;
    list.reading.rows = list.rows.size();
    return list;
  }
  auto bytes = ReadWholeFile(path, fs);
  if (auto* failure = std::get_if<Failure>(&bytes)) return *failure;
  list.reading = LoadTextList(std::get<std::string>(bytes), list.rows);
  return list;
}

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
      note.Line("Rows not read: ", reading.rows_not_read,
                ". The service takes at most 100,000 rows.");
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

// Both files are written in full beside their final names before either is
// renamed into place.
std::optional<Failure> WriteOutputs(const std::string& upload_path, const std::string& upload,
                                    const std::string& report_path, const std::string& report,
                                    const FileSystem& fs) {
  auto pending_upload = PendingFile::Create(upload_path, fs);
  if (auto* failure = std::get_if<Failure>(&pending_upload)) return *failure;
  auto pending_report = PendingFile::Create(report_path, fs);
  if (auto* failure = std::get_if<Failure>(&pending_report)) return *failure;

  auto& upload_file = std::get<PendingFile>(pending_upload);
  auto& report_file = std::get<PendingFile>(pending_report);
  if (auto failure = upload_file.Write(upload)) return failure;
  if (auto failure = report_file.Write(report)) return failure;
  if (auto failure = upload_file.Commit()) return failure;
  return report_file.Commit();
}

}  // namespace

PreparationSummary RunPreparation(const PreparationInput& input, MessageSink& messages,
                                  const PreparationOptions& options) {
  PreparationSummary summary;
  if (input.path.empty()) {
    messages.Message(kSelectFileFirst);
    return summary;
  }
  // Without a folder the outputs would land in "/" by accident.
  if (input.folder.empty() && input.file_name.empty()) {
    messages.Error(FileFailure("prepare", input.path, "cannot tell which folder it is in").message);
    return summary;
  }
  const ListKind kind = KindOf(input.file_name);
  if (kind == ListKind::kOther) {
    messages.Message(kNotAListFile);
    return summary;
  }

  const FileSystem& fs = *options.file_system;
  auto loaded = LoadList(input.path, kind, fs);
  if (auto* failure = std::get_if<Failure>(&loaded)) {
    messages.Error(failure->message);
    return summary;
  }
  LoadedList& list = std::get<LoadedList>(loaded);
  RowLists& rows = list.rows;
  summary.rows_read = rows.size();
  summary.rows_not_read = list.reading.rows_not_read;
  summary.not_read_note = NotReadNote(list.reading);

  Report report;
  report.Line("Today's Date: ", GetTodayText(options.today()));
  report.Line("File being reviewed: ", input.path);
  report.EmptyLine();
  report.Line("Potential Errors");

  DeleteList DELETE_LIST;
  for (std::size_t s = 0; s < kSections.size(); ++s) {
    const Section& section = kSections[s];
    report.Line(kSeparator);
    report.EmptyLine();
    report.Line(section.heading);
    if (section.empty_line_after_heading) report.EmptyLine();
    section.pass(report, rows, DELETE_LIST);
    summary.removed_by_pass[s] = DELETE_LIST.size();
    RemoveRows(rows, DELETE_LIST);
    DELETE_LIST.clear();
    report.EmptyLine();
  }

  report.EmptyLine();
  report.Line("All of the errors listed above have been corrected.  The new file 'Ready for");
  report.Line("TIN Match.txt' is set to upload.");
  report.EmptyLine();
  report.Line("Total rows: ", rows.size());
  if (!summary.not_read_note.empty()) report.Line(summary.not_read_note);
  report.EmptyLine();
  report.Line("For help with TIN Matching, see the IRS page on Taxpayer Identification Number Matching:");
  report.Line("https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching");

  // Outputs go beside the list; a list in "/" has the folder "".
  const std::string folder_prefix = input.folder + "/";
  summary.upload_path = folder_prefix + std::string(kUploadFileName);
  summary.report_path = folder_prefix + std::string(kReportFileName);
  if (auto failure = WriteOutputs(summary.upload_path, UploadBytes(rows), summary.report_path,
                                  report.bytes(), fs)) {
    messages.Error(failure->message);
    return summary;
  }

  summary.rows_written = rows.size();
  summary.ready = true;
  messages.Message(kFileIsReady);
  return summary;
}

}  // namespace kestrin
