/*
 * Converts results files into workbooks, either one at a time or, with a payee list, as the parts
 * of a single conversion joined to that list. Both ways fill a ConversionInput, call RunConversion
 * with a sink for its messages, and report the summary as JSON or as plain lines. The sink keeps
 * the reason for a failure, which the JSON record needs once the run is over. When files are
 * converted singly, a shared record of claimed folders keeps one workbook from overwriting
 * another.
 */
#include "cli/convert_command.h"

#include <cstdio>

#include "cli/batch.h"
#include "cli/command_sink.h"
#include "cli/json_line.h"
#include "cli/output_claims.h"
#include "cli/terminal_progress.h"
#include "common/failure.h"
#include "common/system/console.h"
#include "common/system/path_parts.h"
#include "prepare/row_outcomes.h"
#include "results/result_codes.h"
#include "results/results_conversion.h"

namespace kestrin {
namespace {

void PrintSummary(const ConversionSummary& summary) {
  for (const std::string& line : SummaryLines(summary)) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Joined or not, the same keys: a count of the join is null without a list.
void PrintJson(const std::vector<std::string>& results_paths, const ConversionSummary& summary,
               const std::optional<std::string>& problem, bool joined) {
  JsonLine codes;
  // The position in the array is the result code itself, so the count at index 3 is written under
  // the key "3". Codes with no lines are written too.
  for (std::size_t code = 0; code < summary.lines_by_code.size(); ++code) {
    codes.Count(std::to_string(code), summary.lines_by_code[code]);
  }
  // Null tells "not counted" apart from a count of 0: it is given when there is no list and also
  // when the conversion failed.
  const auto join_count = [&](std::size_t count) {
    return joined && summary.ready ? std::optional<std::size_t>(count) : std::nullopt;
  };
  JsonLine line;
  // The first part stands for the whole conversion, so `results_paths` must not be empty.
  // RunCommandLine refuses a command without files.
  line.Text("path", results_paths.front())
      .Texts("parts", results_paths)
      .Text("status", summary.ready ? "ready" : "failed")
      .TextOrNull("error", summary.ready ? std::nullopt : problem)
      .Count("lines", summary.lines)
      .Object("lines_by_code", codes)
      .Count("lines_without_code", summary.lines_without_code)
      .Ratio("match_rate", MatchRate(summary))
      .TextOrNull("list", summary.list_path)
      .CountOrNull("lines_without_list_row", join_count(summary.join.lines_without_list_row))
      .CountOrNull("list_rows", join_count(summary.join.list_rows))
      .CountOrNull("list_rows_not_sent", join_count(summary.join.rows_not_sent))
      .CountOrNull("list_rows_without_result", join_count(summary.join.rows_without_result))
      .TextOrNull("workbook",
                  summary.ready ? std::optional<std::string>(summary.workbook_path) : std::nullopt);
  std::printf("%s\n", line.str().c_str());
  std::fflush(stdout);
}

// The full form of a results file's path and its folder; false when the
// folder cannot be told.
bool FullPath(const std::string& path, std::string* full, std::string* folder) {
  std::string file_name;
  // On failure `full` is left as it was, so callers that report the error still have the path as
  // it was typed.
  if (!SplitPath(path, folder, &file_name)) return false;
  *full = JoinPath(*folder, file_name);
  return true;
}

bool ConvertOne(const std::string& results_path, const CommandOptions& options,
                OutputClaims& claims) {
  // The path stays as the user typed it; only the folder is filled in below, from the full form.
  ConversionInput input{results_path, {}};
  ConversionOptions run_options;
  run_options.output_folder = options.output_dir;
  // Only a person at a terminal wants the count; a log file would fill with it.
  TerminalProgress progress("converting", "lines", stderr);
  if (IsTerminal(stderr)) run_options.progress = &progress;
  CommandSink sink(options, &progress);
  ConversionSummary summary;
  std::string full_path;
  // The workbook goes beside the results file, whatever the working folder.
  if (!results_path.empty() && !FullPath(results_path, &full_path, &input.folder)) {
    sink.Error(FileFailure("convert", results_path, SplitPathFailure(results_path)));
  } else if (results_path.empty()) {
    summary = RunConversion(input, sink, run_options);  // says what is wrong
  } else {
    const std::string& folder = options.output_dir ? *options.output_dir : input.folder;
    // The workbook has the same name in every folder, so a folder has room for one. After
    // "a/x.csv" is ready, "a/y.csv" is refused; with --output-dir, every file after the first
    // ready one is.
    if (auto earlier = claims.TakenBy(folder)) {
      sink.Error(FileFailure("convert", full_path,
                             "its workbook would overwrite that of \"" + *earlier + "\" in \"" +
                                 FolderPath(folder) + "\""));
    } else {
      summary = RunConversion(input, sink, run_options);
      // Claimed only on success, so a file that failed does not keep the next one out of the
      // folder.
      if (summary.ready) claims.Take(folder, full_path);
    }
  }
  progress.Finish();
  if (options.json) {
    PrintJson({results_path}, summary, sink.problem(), false);
  } else if (summary.ready && !options.quiet) {
    PrintSummary(summary);
  }
  return summary.ready;
}

// --list LIST RESULTS...: the list prepared in memory as a run would
// prepare it, then every results file as a part of one conversion.
bool ConvertJoined(const CommandOptions& options, PasswordPrompt& passwords) {
  ConversionSummary summary;
  std::optional<std::string> problem;
  // Every way out goes through here, so that --json prints its one record even when the list or a
  // part fails. The captures are references: `summary` and `problem` must be set before the call.
  const auto finish = [&] {
    if (options.json) {
      PrintJson(options.files, summary, problem, true);
    } else if (summary.ready && !options.quiet) {
      PrintSummary(summary);
    }
    return summary.ready;
  };

  PreparationInput list_input;
  list_input.path = *options.list;
  // Named by its full path in the workbook, whatever the working folder.
  if (!list_input.path.empty() &&
      SplitPath(list_input.path, &list_input.folder, &list_input.file_name)) {
    list_input.path = JoinPath(list_input.folder, list_input.file_name);
  }
  // Declared outside the block below because the conversion later points to the list held in it.
  std::variant<PreparedList, Failure> prepared = Failure{};
  {
    TerminalProgress reading("reading the list", "rows", stderr);
    PreparationOptions list_options;
    list_options.passwords = &passwords;
    if (IsTerminal(stderr)) list_options.progress = &reading;
    CommandSink sink(options, &reading);
    prepared = PrepareInMemory(list_input, list_options);
    // The failure goes through the sink, which both shows it and keeps its text. That text is
    // copied to `problem` before the sink goes out of scope.
    if (auto* failure = std::get_if<Failure>(&prepared)) SayFailure(sink, *failure);
    reading.Finish();
    problem = sink.problem();
  }
  if (std::holds_alternative<Failure>(prepared)) return finish();

  ConversionInput input;
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const std::string& part = options.files[i];
    std::string full = part, folder;
    // All the parts are resolved before any is converted, so one bad path stops the whole join
    // with nothing written. An empty part is not split but passed on as it is.
    if (!part.empty() && !FullPath(part, &full, &folder)) {
      CommandSink sink(options);
      sink.Error(FileFailure("convert", part, SplitPathFailure(part)));
      problem = sink.problem();
      return finish();
    }
    // The first part's folder is the one given to the conversion; the other parts add only their
    // paths.
    if (i == 0) {
      input.path = full;
      input.folder = folder;
    } else {
      input.more_parts.push_back(full);
    }
  }
  TerminalProgress converting("converting", "lines", stderr);
  ConversionOptions run_options;
  run_options.output_folder = options.output_dir;
  // A pointer into `prepared`, which must stay alive and unchanged until RunConversion returns.
  run_options.list = &std::get<PreparedList>(prepared);
  if (IsTerminal(stderr)) run_options.progress = &converting;
  CommandSink sink(options, &converting);
  summary = RunConversion(input, sink, run_options);
  converting.Finish();
  problem = sink.problem();
  return finish();
}

}  // namespace

int RunConvertCommand(const CommandOptions& options, PasswordPrompt& passwords) {
  // A join is one conversion with one workbook, so it needs neither claims nor the loop over
  // files.
  if (options.list) return ConvertJoined(options, passwords) ? 0 : 1;
  // One object for the whole batch, captured by reference, so that each file sees the folders
  // taken by those before it.
  OutputClaims claims;
  return RunEachFile(
      options, [&](const std::string& results) { return ConvertOne(results, options, claims); });
}

}  // namespace kestrin
