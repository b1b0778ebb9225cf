#include "results/results_conversion.h"

#include <cerrno>
#include <new>
#include <optional>
#include <variant>

#include "common/folder_lock.h"
#include "common/line_reader.h"
#include "common/path_parts.h"
#include "common/pending_file.h"
#include "common/text_fields.h"
#include "common/utf8.h"
#include "results/result_codes.h"
#include "results/result_fields.h"
#include "results/results_scan.h"
#include "results/results_workbook.h"

namespace kestrin {
namespace {

std::optional<Failure> ConvertLines(LineReader& reader, ResultsWorkbook& workbook,
                                    ConversionSummary& summary, ProgressSink& progress) {
  std::string_view line;
  bool first = true;
  while (reader.Next(line)) {
    if (first && line.starts_with(kUtf8ByteOrderMark))
      line.remove_prefix(kUtf8ByteOrderMark.size());
    first = false;

    const int code = ResultCodeNumber(GetResultCodeField(line));
    if (auto failure =
            workbook.AddRow(TypeText(GetTypeField(line)), GetTinField(line),
                            GetResultNameField(line), GetResultAccountField(line), code)) {
      return failure;
    }
    summary.Add(code);
    if (summary.lines % kProgressEvery == 0) {
      progress.RowsDone(summary.lines);
      progress.InputRead(reader.position(), reader.size());
      if (progress.CancelRequested()) return Cancellation();
    }
  }
  return reader.failure();
}

std::optional<Failure> Convert(const ConversionInput& input, const ConversionOptions& options,
                               ConversionSummary& summary) {
  const FileSystem& fs = *options.file_system;
  // The results file is read through first: when it cannot be read or is no
  // results file, nothing is written.
  auto scanned = ScanResultsFile(input.path, fs);
  if (auto* failure = std::get_if<Failure>(&scanned)) return *failure;
  const ResultsScan& scan = std::get<ResultsScan>(scanned);
  auto opened = LineReader::Open(input.path, fs);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  std::optional<LineReader> reader(std::move(std::get<LineReader>(opened)));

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
                                         scratch, scan.accounts, fs);
  if (auto* failure = std::get_if<Failure>(&started)) return *failure;
  ResultsWorkbook& workbook = std::get<ResultsWorkbook>(started);

  ProgressSink& progress = *options.progress;
  if (progress.CancelRequested()) return Cancellation();
  if (auto failure = ConvertLines(*reader, workbook, summary, progress)) return failure;
  // Closed before anything is put in place: the results file may have the
  // workbook's name, and Windows replaces no file that is open.
  reader.reset();
  progress.Writing("the workbook");
  // The library writes the workbook in one step.
  if (auto failure = workbook.Close(summary)) return failure;
  // A stop asked while the library wrote discards the workbook before it
  // gets its name.
  if (progress.CancelRequested()) return Cancellation();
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
