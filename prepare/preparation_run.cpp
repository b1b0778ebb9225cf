#include "prepare/preparation_run.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <variant>

#include "common/folder_lock.h"
#include "common/path_parts.h"
#include "common/pending_file.h"
#include "prepare/prepared_files.h"
#include "prepare/sheet_list.h"
#include "prepare/text_list.h"

namespace kestrin {
namespace {

enum class ListKind { kText, kSheet, kOther };

ListKind KindOf(const std::string& file_name) {
  std::string extension = GetFileExtension(file_name);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "txt") return ListKind::kText;
  if (extension == "csv" || extension == "xls" || extension == "xlsx" || extension == "ods") {
    return ListKind::kSheet;
  }
  return ListKind::kOther;
}

struct LoadedList {
  RowLists rows;
  TextListReading reading;
};

std::variant<LoadedList, Failure> LoadList(const std::string& path, ListKind kind,
                                           const PreparationOptions& options) {
  LoadedList list;
  const FileSystem& fs = *options.file_system;
  if (kind == ListKind::kSheet) {
    if (auto failure = LoadSheetList(path, list.rows, options.passwords)) return *failure;
    list.reading.rows = list.rows.size();
    return list;
  }
  auto reading = LoadTextListFile(path, list.rows, fs);
  if (auto* failure = std::get_if<Failure>(&reading)) return *failure;
  list.reading = std::get<TextListReading>(reading);
  return list;
}

// Both files are complete and on the disk before either is renamed into
// place; if the second cannot be, the first goes back too.
std::optional<Failure> CommitPair(PendingFile& upload_file, PendingFile& report_file) {
  if (auto failure = upload_file.Sync()) return failure;
  if (auto failure = report_file.Sync()) return failure;
  // The earlier upload file is kept aside until the report is in place too,
  // so that a pair is never half replaced.
  if (auto failure = upload_file.CommitKeepingEarlier()) return failure;
  if (auto failure = report_file.Commit()) {
    upload_file.UndoCommit();
    return failure;
  }
  return std::nullopt;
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
  auto loaded = LoadList(input.path, kind, options);
  if (auto* failure = std::get_if<Failure>(&loaded)) {
    messages.Error(failure->message);
    return summary;
  }
  LoadedList& list = std::get<LoadedList>(loaded);
  summary.rows_read = list.rows.size();
  summary.rows_not_read = list.reading.rows_not_read;
  options.progress->RowsDone(summary.rows_read);
  // Outputs go beside the list unless told otherwise; "/" is the folder "".
  const std::string folder = options.output_folder.value_or(input.folder);
  summary.upload_path = folder + "/" + std::string(kUploadFileName);
  summary.report_path = folder + "/" + std::string(kReportFileName);
  // The files are written as the passes compose them, under no name until
  // the pair is complete.
  auto pending_upload = PendingFile::Create(summary.upload_path, fs);
  if (auto* failure = std::get_if<Failure>(&pending_upload)) {
    messages.Error(failure->message);
    return summary;
  }
  auto pending_report = PendingFile::Create(summary.report_path, fs);
  if (auto* failure = std::get_if<Failure>(&pending_report)) {
    messages.Error(failure->message);
    return summary;
  }
  auto& upload_file = std::get<PendingFile>(pending_upload);
  auto& report_file = std::get<PendingFile>(pending_report);

  PreparedFiles files = PrepareFiles(std::move(list.rows), list.reading, input.path,
                                     options.today(), report_file, upload_file);
  summary.not_read_note = std::move(files.not_read_note);
  summary.removed_by_pass = files.removed_by_pass;
  summary.warned_by_pass = files.warned_by_pass;
  if (files.failure) {
    messages.Error(files.failure->message);
    return summary;
  }
  {
    const FolderLock lock(folder);
    if (auto failure = CommitPair(upload_file, report_file)) {
      messages.Error(failure->message);
      return summary;
    }
  }

  summary.rows_written = files.rows_written;
  summary.ready = true;
  options.progress->RowsDone(summary.rows_written);
  messages.Message(kFileIsReady);
  return summary;
}

}  // namespace kestrin
