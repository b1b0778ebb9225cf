#include "prepare/preparation_run.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "common/input/line_reader.h"
#include "common/output/folder_lock.h"
#include "common/output/pending_file.h"
#include "common/output/pending_set.h"
#include "common/system/path_parts.h"
#include "prepare/list_file.h"
#include "prepare/list_kinds.h"
#include "prepare/output_names.h"
#include "prepare/prepared_files.h"
#include "prepare/upload_names.h"

namespace kestrin {
namespace {

// The report and the upload files as pending files, each composed straight
// into its file, and open to nobody the list is closed to.
class PendingOutputs final : public PreparationOutputs {
 public:
  PendingOutputs(std::string folder, std::string list, const FileSystem& fs)
      : folder_(std::move(folder)), list_(std::move(list)), fs_(fs) {}

  Report& report() override {
    if (reports_.empty()) Start(kReportFileName);
    return reports_.front();
  }
  Report& StartUpload(std::string_view name) override {
    report();  // the report is always the first file
    return Start(name);
  }

  // Writes what the reports still hold; the first write that failed, if any.
  std::optional<Failure> Finish() {
    std::optional<Failure> first;
    for (Report& report : reports_) {
      if (auto failure = report.Finish(); failure && !first) first = failure;
    }
    return first;
  }

  // The files, the upload files first: once the report is in place, all are.
  std::vector<PendingFile*> Files() {
    std::vector<PendingFile*> files;
    for (PendingFile& file : files_) files.push_back(&file);
    if (!files.empty()) std::rotate(files.begin(), files.begin() + 1, files.end());
    return files;
  }

 private:
  Report& Start(std::string_view name) {
    auto created = PendingFile::Create(JoinPath(folder_, name), list_, fs_);
    if (auto* failure = std::get_if<Failure>(&created)) return reports_.emplace_back(*failure);
    return reports_.emplace_back(files_.emplace_back(std::move(std::get<PendingFile>(created))));
  }

  std::string folder_;
  std::string list_;
  const FileSystem& fs_;
  std::deque<PendingFile> files_;  // deques: each file and report stays in place
  std::deque<Report> reports_;
};

// The outputs a run replaces: the report and the upload files of any run,
// but not the list itself, whatever it is called, unless a new file takes its
// name.
std::function<bool(std::string_view)> EarlierOutputs(const PreparationInput& input,
                                                     const std::string& folder) {
  const bool list_in_folder = folder == input.folder;
  return [list_in_folder, list = input.file_name](std::string_view name) {
    if (list_in_folder && name == list) return false;
    return name == kReportFileName || IsUploadFileName(name);
  };
}

// The list named on the "File being reviewed:" line of the report at
// `report_path`, when that is not `list_path`; "" when it is, or when the
// report is missing, unreadable or has no such line.
std::string OtherListOfReport(const std::string& report_path, const std::string& list_path,
                              const FileSystem& fs) {
  auto opened = LineReader::Open(report_path, fs);
  if (!std::holds_alternative<LineReader>(opened)) return {};
  LineReader& reader = std::get<LineReader>(opened);
  constexpr std::string_view kReviewed = "File being reviewed: ";
  std::string_view line;
  // The report's second line; a file of other lines is no report of ours.
  for (int lines = 0; lines < 2 && reader.Next(line); ++lines) {
    if (!line.starts_with(kReviewed)) continue;
    line.remove_prefix(kReviewed.size());
    return line == list_path ? std::string() : std::string(line);
  }
  return {};
}

// Composes the report and the upload files into pending files and puts them
// in place together, in place of the earlier ones. Fills `summary` with what
// the passes did. When the passes leave no row, nothing is put in place and
// the summary says none was written.
std::optional<Failure> WriteFiles(PayeeRows rows, const PreparationInput& input,
                                  std::string_view list_sha256, const std::string& folder,
                                  const PreparationOptions& options,
                                  const std::vector<std::string>& read_notes,
                                  PreparationSummary& summary) {
  const FileSystem& fs = *options.file_system;
  ProgressSink& progress = *options.progress;
  if (progress.CancelRequested()) return Cancellation();
  // The files are written as the passes compose them, under no name until
  // the set is complete.
  PendingOutputs outputs(folder, input.path, fs);
  // An unwritable folder is told before the passes run.
  if (const auto& failure = outputs.report().failure()) return failure;
  progress.Writing("the report and the upload files");
  summary =
      PrepareFiles(std::move(rows), input.path, list_sha256, options.today(), outputs, read_notes);
  summary.report_path = JoinPath(folder, kReportFileName);
  for (UploadFile& upload : summary.uploads) upload.path = JoinPath(folder, upload.path);
  const std::size_t rows_written = std::exchange(summary.rows_written, 0);  // once in place
  if (auto failure = outputs.Finish()) return failure;
  // An upload file without a row would only take the place of a good one.
  if (rows_written == 0) return std::nullopt;
  // The last moment to stop: once the set is being put in place, it is
  // put in place whole.
  if (progress.CancelRequested()) return Cancellation();
  progress.Finishing();
  const FolderLock lock(folder);
  summary.replaced_list = OtherListOfReport(summary.report_path, input.path, fs);
  if (auto failure = CommitPendingSet(folder, outputs.Files(), EarlierOutputs(input, folder), fs)) {
    return failure;
  }
  summary.rows_written = rows_written;
  return std::nullopt;
}

// Reads the list and writes its files, filling `summary`.
std::optional<Failure> Prepare(const PreparationInput& input, const ListKind& kind,
                               const PreparationOptions& options, PreparationSummary& summary) {
  auto loaded = LoadListFile(input.path, input.file_name, kind, options.list_limits,
                             *options.file_system, options.passwords, *options.progress);
  if (auto* failure = std::get_if<Failure>(&loaded)) return *failure;
  LoadedList& list = std::get<LoadedList>(loaded);
  summary.rows_read = list.rows.size();
  options.progress->RowsDone(summary.rows_read);
  // Outputs go beside the list unless told otherwise; "/" is the folder "".
  const std::string folder = options.output_folder.value_or(input.folder);
  const std::vector<std::string> read_notes =
      list.columns ? DescribeColumns(*list.columns) : std::vector<std::string>();
  auto failure =
      WriteFiles(std::move(list.rows), input, list.sha256, folder, options, read_notes, summary);
  // The passes' summary knows nothing of how the list was read.
  summary.read_as = std::move(list.read_as);
  summary.text_list = list.text_list;
  summary.blank_rows_skipped = list.blank_rows;
  summary.columns = std::move(list.columns);
  return failure;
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
    messages.Error(FileFailure("prepare", input.path, SplitPathFailure(input.path)));
    return summary;
  }
  // The name says whether a file is a list at all; its content how to read it.
  const ListKind* kind = FindListKind(GetFileExtension(input.file_name));
  if (kind == nullptr) {
    messages.Refusal(NotAList(input.path));
    return summary;
  }

  // A list that needs more memory than there is ends like any other failure:
  // what was allocated is freed on the way out, the pending files are
  // discarded unnamed and the earlier outputs stay.
  std::optional<Failure> failure;
  try {
    failure = Prepare(input, *kind, options, summary);
  } catch (const std::bad_alloc&) {
    summary = PreparationSummary();
    failure = NotEnoughMemory(input.path);
  }
  if (failure) {
    SayFailure(messages, *failure);
    return summary;
  }
  if (summary.rows_written == 0) {
    messages.Refusal(NothingToUpload(summary, input.path));
    return summary;
  }
  summary.ready = true;
  options.progress->RowsDone(summary.rows_written);
  messages.Message(kFileIsReady);
  return summary;
}

}  // namespace kestrin
