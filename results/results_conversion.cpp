#include "results/results_conversion.h"

#include <cerrno>
#include <ctime>
#include <new>
#include <optional>
#include <variant>

#include "common/input/file_digest.h"
#include "common/input/line_reader.h"
#include "common/output/folder_lock.h"
#include "common/output/pending_file.h"
#include "common/system/path_parts.h"
#include "common/text/text_fields.h"
#include "common/text/utf8.h"
#include "results/follow_up_sheet.h"
#include "results/list_join.h"
#include "results/result_codes.h"
#include "results/result_fields.h"
#include "results/results_scan.h"
#include "results/results_workbook.h"

namespace kestrin {
namespace {

// The lines of all parts: how many are converted, how far the reading is
// (the parts' bytes added up), and where each goes.
struct Conversion {
  ResultsWorkbook& workbook;
  ConversionSummary& summary;
  ProgressSink& progress;
  ListJoin* join;
  FollowUpLines follow_up;
  std::uint64_t bytes_before = 0;  // of the parts already read
  std::uint64_t bytes_total = 0;
};

std::optional<Failure> ConvertLine(const ResultFieldViews& fields, int code, Conversion& run) {
  const std::string_view tin = fields.tin, name = fields.name, account = fields.account;
  ResultsRow row{TypeText(fields.type), tin, name, account, code};
  std::uint32_t list_row = ListJoin::kNoRow;
  if (run.join != nullptr && code >= 0) {
    list_row = run.join->Find(tin, name, account);
    if (list_row == ListJoin::kNoRow) {
      run.join->CountLineWithoutRow();
    } else {
      run.join->Answer(list_row, code);
      row.list_line = run.join->list().line(list_row);
      row.name_in_list = run.join->list().name(list_row);
    }
  }
  run.follow_up.Add(code, run.workbook.next_row_number(), tin, name, account, list_row);
  return run.workbook.AddRow(row);
}

std::optional<Failure> ConvertLines(LineReader& reader, Conversion& run) {
  std::string_view line;
  bool first = true;
  while (reader.Next(line)) {
    if (first && line.starts_with(kUtf8ByteOrderMark))
      line.remove_prefix(kUtf8ByteOrderMark.size());
    first = false;

    // The line is cut once, into parts of it.
    const ResultFieldViews fields = CutResultLine(line);
    const int code = ResultCodeNumber(fields.code);
    if (auto failure = ConvertLine(fields, code, run)) return failure;
    run.summary.Add(code);
    if (run.summary.lines % kProgressEvery == 0) {
      run.progress.RowsDone(run.summary.lines);
      run.progress.InputRead(run.bytes_before + reader.position(), run.bytes_total);
      if (run.progress.CancelRequested()) return Cancellation();
    }
  }
  return reader.failure();
}

std::optional<Failure> Convert(const ConversionInput& input, const ConversionOptions& options,
                               ConversionSummary& summary) {
  const FileSystem& fs = *options.file_system;
  std::vector<std::string> parts = {input.path};
  parts.insert(parts.end(), input.more_parts.begin(), input.more_parts.end());
  summary.results_paths = parts;

  // Every part is read through first: when one cannot be read or is no
  // results file, nothing is written.
  ResultsLayout layout;
  layout.joined = options.list != nullptr;
  SummaryContents contents;
  for (const std::string& part : parts) {
    auto scanned = ScanResultsFile(part, fs);
    if (auto* failure = std::get_if<Failure>(&scanned)) return *failure;
    layout.accounts = layout.accounts || std::get<ResultsScan>(scanned).accounts;
    auto digest = DigestFile(part, fs);
    if (auto* failure = std::get_if<Failure>(&digest)) return *failure;
    contents.results_files.push_back({part, std::get<FileDigest>(digest)});
  }
  std::uint64_t bytes_total = 0;
  for (const ResultsFileFacts& part : contents.results_files) bytes_total += part.digest.size;

  // The workbook has no name until it is complete, like the preparation's
  // outputs: the library writes it through the path of the unnamed file.
  auto created = PendingFile::Create(summary.workbook_path, input.path, fs);
  if (auto* failure = std::get_if<Failure>(&created)) return *failure;
  PendingFile& pending = std::get<PendingFile>(created);
  auto writer_path = pending.PathForExternalWriter();
  if (auto* failure = std::get_if<Failure>(&writer_path)) return *failure;

  // The library's temporary files go beside the workbook: a folder known to
  // be writable, and on disk rather than in memory as /tmp may be.
  const std::string folder = options.output_folder.value_or(input.folder);
  const std::string scratch = FolderPath(folder);
  auto started = ResultsWorkbook::Create(std::get<std::string>(writer_path), pending.target(),
                                         scratch, layout, fs);
  if (auto* failure = std::get_if<Failure>(&started)) return *failure;
  ResultsWorkbook& workbook = std::get<ResultsWorkbook>(started);

  std::optional<ListJoin> join;
  if (options.list != nullptr) join.emplace(*options.list);
  Conversion run{workbook, summary, *options.progress, join ? &*join : nullptr, {}, 0, bytes_total};
  if (run.progress.CancelRequested()) return Cancellation();
  for (std::size_t part = 0; part < parts.size(); ++part) {
    auto opened = LineReader::Open(parts[part], fs);
    if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
    // Closed before anything is put in place: a results file may have the
    // workbook's name, and Windows replaces no file that is open.
    std::optional<LineReader> reader(std::move(std::get<LineReader>(opened)));
    if (auto failure = ConvertLines(*reader, run)) return failure;
    run.bytes_before += contents.results_files[part].digest.size;
  }

  run.progress.Writing("the workbook");
  contents.counts = summary;
  contents.converted = std::time(nullptr);
  if (join) {
    contents.list = options.list;
    contents.join = join->counts();
    summary.list_path = options.list->path;
    summary.join = contents.join;
  }
  // The library writes the workbook in one step.
  if (auto failure = workbook.Close(run.follow_up, run.join, contents)) return failure;
  // A stop asked while the library wrote discards the workbook before it
  // gets its name.
  if (run.progress.CancelRequested()) return Cancellation();
  // The workbook holds what each results file and the list hold: it is
  // open to nobody any of them is closed to.
  for (std::size_t part = 1; part < parts.size(); ++part) pending.NarrowTo(parts[part]);
  if (options.list != nullptr) pending.NarrowTo(options.list->path);
  run.progress.Finishing();
  // Runs putting files into this folder take turns, as preparation runs do.
  // The commit syncs what the library wrote, which it never does itself.
  const FolderLock lock(folder);
  return pending.Commit();
}

}  // namespace

ConversionSummary RunConversion(const ConversionInput& input, MessageSink& messages,
                                const ConversionOptions& options) {
  ConversionSummary summary;
  if (input.path.empty()) {
    messages.Message(kSelectFileFirst);
    return summary;
  }
  summary.workbook_path =
      JoinPath(options.output_folder.value_or(input.folder), kResultsWorkbookName);
  // A results file that needs more memory than there is ends like any other
  // failure: the pending workbook is discarded unnamed, an earlier one stays.
  std::optional<Failure> failure;
  try {
    failure = Convert(input, options, summary);
  } catch (const std::bad_alloc&) {
    std::string workbook = std::move(summary.workbook_path);
    summary = ConversionSummary();
    summary.workbook_path = std::move(workbook);
    failure = NotEnoughMemory(input.path);
  }
  if (failure) {
    SayFailure(messages, *failure);
    return summary;
  }
  summary.ready = true;
  messages.Message(kFileIsReady);
  return summary;
}

}  // namespace kestrin
