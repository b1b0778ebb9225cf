#include "cli/convert_command.h"

#include <cstdio>

#include "cli/batch.h"
#include "cli/command_sink.h"
#include "cli/json_line.h"
#include "cli/output_claims.h"
#include "cli/terminal_progress.h"
#include "common/console.h"
#include "common/failure.h"
#include "common/path_parts.h"
#include "results/result_codes.h"
#include "results/results_conversion.h"

namespace kestrin {
namespace {

std::optional<double> MatchRate(const ConversionSummary& summary) {
  if (summary.lines == 0) return std::nullopt;
  return static_cast<double>(summary.matched()) / static_cast<double>(summary.lines);
}

void PrintSummary(const ConversionSummary& summary) {
  std::printf("Lines converted: %zu\n", summary.lines);
  for (std::size_t code = 0; code < summary.lines_by_code.size(); ++code) {
    std::printf("Code %zu: %zu\n", code, summary.lines_by_code[code]);
  }
  std::printf("No recognised code: %zu\n", summary.lines_without_code);
  if (const auto rate = MatchRate(summary)) {
    std::printf("Match rate: %.1f%% (%zu of %zu lines with code 0, 6, 7 or 8)\n", 100.0 * *rate,
                summary.matched(), summary.lines);
  } else {
    std::printf("Match rate: no lines\n");
  }
  std::printf("Workbook: %s\n", summary.workbook_path.c_str());
  std::fflush(stdout);
}

void PrintJson(const std::string& results_path, const ConversionSummary& summary,
               const std::optional<std::string>& problem) {
  JsonLine codes;
  for (std::size_t code = 0; code < summary.lines_by_code.size(); ++code) {
    codes.Count(std::to_string(code), summary.lines_by_code[code]);
  }
  JsonLine line;
  line.Text("path", results_path)
      .Text("status", summary.ready ? "ready" : "failed")
      .TextOrNull("error", summary.ready ? std::nullopt : problem)
      .Count("lines", summary.lines)
      .Object("lines_by_code", codes)
      .Count("lines_without_code", summary.lines_without_code)
      .Ratio("match_rate", MatchRate(summary))
      .TextOrNull("workbook",
                  summary.ready ? std::optional<std::string>(summary.workbook_path) : std::nullopt);
  std::printf("%s\n", line.str().c_str());
  std::fflush(stdout);
}

bool ConvertOne(const std::string& results_path, const CommandOptions& options,
                OutputClaims& claims) {
  ConversionInput input{results_path, {}};
  ConversionOptions run_options;
  run_options.output_folder = options.output_dir;
  // Only a person at a terminal wants the count; a log file would fill with it.
  TerminalProgress progress("converting", "lines", stderr);
  if (IsTerminal(stderr)) run_options.progress = &progress;
  CommandSink sink(options, &progress);
  ConversionSummary summary;
  std::string file_name;
  // The workbook goes beside the results file, whatever the working folder.
  if (!results_path.empty() && !SplitPath(results_path, &input.folder, &file_name)) {
    sink.Error(FileFailure("convert", results_path, SplitPathFailure(results_path)).message);
  } else if (results_path.empty()) {
    summary = RunConversion(input, sink, run_options);  // says what is wrong
  } else {
    const std::string& folder = options.output_dir ? *options.output_dir : input.folder;
    const std::string full_path = JoinPath(input.folder, file_name);
    if (auto earlier = claims.TakenBy(folder)) {
      sink.Error(FileFailure("convert", full_path,
                             "its workbook would overwrite that of \"" + *earlier + "\" in \"" +
                                 FolderPath(folder) + "\"")
                     .message);
    } else {
      summary = RunConversion(input, sink, run_options);
      if (summary.ready) claims.Take(folder, full_path);
    }
  }
  progress.Finish();
  if (options.json) {
    PrintJson(results_path, summary, sink.problem());
  } else if (summary.ready && !options.quiet) {
    PrintSummary(summary);
  }
  return summary.ready;
}

}  // namespace

int RunConvertCommand(const CommandOptions& options) {
  OutputClaims claims;
  return RunEachFile(
      options, [&](const std::string& results) { return ConvertOne(results, options, claims); });
}

}  // namespace kestrin
