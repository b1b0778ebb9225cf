/*
 * Prepares the lists of one command in turn and reports each as a text summary or a JSON line.
 * RunPrepareCommand keeps one OutputClaims for the whole command and hands it to PrepareOne for
 * every list. PrepareOne splits the path, refuses a list whose output folder an earlier list has
 * claimed, and otherwise runs the preparation and records the claim. The summary it gets back then
 * feeds either PrintJson or PrintSummary, and its `ready` flag is the result.
 */
#include "cli/prepare_command.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch.h"
#include "cli/command_sink.h"
#include "cli/json_line.h"
#include "cli/output_claims.h"
#include "cli/terminal_progress.h"
#include "common/failure.h"
#include "common/system/console.h"
#include "common/system/path_parts.h"
#include "prepare/preparation_run.h"

namespace kestrin {
namespace {

void PrintSummary(const PreparationSummary& summary) {
  for (const std::string& line : SummaryLines(summary)) std::printf("%s\n", line.c_str());
  // Flushed after each list, so that a program reading through a pipe gets a result when its list
  // is done, not when the buffer fills.
  std::fflush(stdout);
}

// Where a table's fields were read from: each field's column letter (null
// when it was not read), the header texts of those columns, and how.
JsonLine ColumnsJson(const ListColumns& columns) {
  // The keys are the JSON names that scripts read. The entries point into `columns`, so nothing is
  // copied.
  const std::pair<const char*, const ListColumn*> fields[] = {{"tin", &columns.tin},
                                                              {"name", &columns.name},
                                                              {"first_name", &columns.first_name},
                                                              {"middle_name", &columns.middle_name},
                                                              {"last_name", &columns.last_name},
                                                              {"type", &columns.type},
                                                              {"account", &columns.account}};
  JsonLine json;
  switch (columns.reading) {
    case ListReading::kByHeader:
      json.Text("read_by", "header");
      break;
    case ListReading::kByPosition:
      json.Text("read_by", "position");
      break;
    case ListReading::kNoHeader:
      json.Text("read_by", "no_header");
      break;
  }
  if (columns.reading == ListReading::kNoHeader) {
    json.Null("header_row");
  } else {
    // `header_row` counts from 0 and the output from 1, as a spreadsheet shows it: index 0 is
    // printed as 1.
    json.Count("header_row", columns.header_row + 1);
  }
  JsonLine headers;
  for (const auto& [key, column] : fields) {
    // A field that was not read is null in the outer object and absent from `headers`.
    if (!column->found()) {
      json.Null(key);
      continue;
    }
    json.Text(key, ColumnLetters(column->index));
    // A column can be found without a header text; it then has its letter here but no entry in
    // `headers`.
    if (!column->header.empty()) headers.Text(key, column->header);
  }
  const auto text_or_null = [](const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
  };
  json.Object("headers", headers)
      .TextOrNull("tin_type_from_header", text_or_null(columns.tin_type))
      .TextOrNull("header_not_followed", text_or_null(columns.header_not_followed));
  return json;
}

void PrintJson(const std::string& list_path, const PreparationSummary& summary,
               const std::optional<std::string>& problem) {
  JsonLine removed;
  JsonLine warned;
  // One index serves kPasses and both count arrays, so the three must keep the same order. Each
  // pass lands in exactly one of the two objects, with its count even when that is 0.
  for (std::size_t i = 0; i < kPasses.size(); ++i) {
    const std::string name(kPasses[i].name);
    if (kPasses[i].removes) {
      removed.Count(name, summary.removed_by_pass[i]);
    } else {
      warned.Count(name, summary.warned_by_pass[i]);
    }
  }
  std::vector<std::string> uploads;
  // A run that is not ready names no outputs: `uploads` is then [], and `report` and `upload` are
  // null, whatever paths the summary holds.
  if (summary.ready) {
    for (const UploadFile& upload : summary.uploads) uploads.push_back(upload.path);
  }
  const auto output = [&](const std::string& path) {
    return summary.ready ? std::optional<std::string>(path) : std::nullopt;
  };
  JsonLine line;
  line.Text("path", list_path)
      .Text("status", summary.ready ? "ready" : "failed")
      .TextOrNull("error", summary.ready ? std::nullopt : problem)
      .TextOrNull("read_as", summary.read_as.empty() ? std::nullopt
                                                     : std::optional<std::string>(summary.read_as))
      .Count("rows_read", summary.rows_read)
      .Count("blank_rows_skipped", summary.blank_rows_skipped);
  // How a table's rows were read; null for a text list.
  if (summary.columns) {
    line.Object("columns", ColumnsJson(*summary.columns));
  } else {
    line.Null("columns");
  }
  line.Object("removed_by_pass", removed)
      .Object("warned_by_pass", warned)
      .Count("rows_written", summary.rows_written)
      .TextOrNull("report", output(summary.report_path))
      // The one upload file; null when the rows went into several.
      .TextOrNull("upload", uploads.size() == 1 ? output(uploads.front()) : std::nullopt)
      .Texts("uploads", uploads)
      // The list whose outputs this run replaced, when it was another.
      .TextOrNull("replaced", summary.ready && !summary.replaced_list.empty()
                                  ? std::optional<std::string>(summary.replaced_list)
                                  : std::nullopt);
  std::printf("%s\n", line.str().c_str());
  std::fflush(stdout);
}

bool PrepareOne(const std::string& list_path, const CommandOptions& options, OutputClaims& claims,
                PasswordPrompt& passwords) {
  PreparationInput input;
  // The path as typed stays in place when it cannot be split.
  input.path = list_path;
  // The report names the list by its full path, whatever the working folder.
  if (!list_path.empty() && SplitPath(list_path, &input.folder, &input.file_name)) {
    input.path = JoinPath(input.folder, input.file_name);
  }
  PreparationOptions run_options;
  run_options.output_folder = options.output_dir;
  run_options.passwords = &passwords;
  // Only a person at a terminal wants the count; a log file would fill with it.
  TerminalProgress progress("preparing", "rows", stderr);
  // Without a terminal no row count is ever shown, and Finish below has nothing to wipe.
  if (IsTerminal(stderr)) run_options.progress = &progress;
  CommandSink sink(options, &progress);
  PreparationSummary summary;
  // Without an output folder option the outputs belong beside the list. Two lists of one folder
  // therefore compete for it, and the second is refused once the first is ready.
  const std::string& folder = options.output_dir ? *options.output_dir : input.folder;
  // With neither a folder nor a file name there is nothing to look up in the claims, so this case
  // comes first.
  if (list_path.empty() || (input.folder.empty() && input.file_name.empty())) {
    summary = RunPreparation(input, sink, run_options);  // says what is wrong
  } else if (auto earlier = claims.TakenBy(folder)) {
    sink.Error(FileFailure("prepare", input.path,
                           "its outputs would overwrite those of \"" + *earlier + "\" in \"" +
                               FolderPath(folder) + "\""));
  } else {
    summary = RunPreparation(input, sink, run_options);
    // Claimed only after success: a list that failed does not keep the next one out of the folder.
    if (summary.ready) claims.Take(folder, input.path);
  }
  // Wiped before anything goes to stdout, which may be the same terminal; the summary would
  // otherwise start on the progress line.
  progress.Finish();
  // JSON is printed for failed lists too and takes no notice of `quiet`, so a script gets one line
  // per list handled here.
  if (options.json) {
    PrintJson(list_path, summary, sink.problem());
  } else if (summary.ready && !options.quiet) {
    PrintSummary(summary);
  }
  return summary.ready;
}

}  // namespace

int RunPrepareCommand(const CommandOptions& options, PasswordPrompt& passwords) {
  // Declared outside the callback so that it outlives each list; one made per list would never
  // know of an earlier claim.
  OutputClaims claims;
  return RunEachFile(options, [&](const std::string& list) {
    return PrepareOne(list, options, claims, passwords);
  });
}

}  // namespace kestrin
