#include "cli/convert_command.h"

#include <cstdio>

#include "cli/console_sink.h"
#include "common/failure.h"
#include "common/path_parts.h"
#include "results/result_codes.h"
#include "results/results_conversion.h"
#include "cli/terminal_progress.h"

namespace kestrin {
namespace {

void PrintSummary(const ConversionSummary& summary) {
  std::printf("Lines converted: %zu\n", summary.lines);
  std::size_t matched = 0;
  for (std::size_t code = 0; code < summary.lines_by_code.size(); ++code) {
    std::printf("Code %zu: %zu\n", code, summary.lines_by_code[code]);
    if (IsMatch(static_cast<int>(code))) matched += summary.lines_by_code[code];
  }
  std::printf("No recognised code: %zu\n", summary.lines_without_code);
  if (summary.lines == 0) {
    std::printf("Match rate: no lines\n");
  } else {
    std::printf("Match rate: %.1f%% (%zu of %zu lines with code 0, 6, 7 or 8)\n",
                100.0 * static_cast<double>(matched) / static_cast<double>(summary.lines), matched,
                summary.lines);
  }
  std::printf("Workbook: %s\n", summary.workbook_path.c_str());
}

}  // namespace

int RunConvertCommand(const std::string& results_path) {
  ConversionInput input{results_path, {}};
  // Only a person at a terminal wants the count; a log file would fill with it.
  TerminalProgress progress("converting", "lines", stderr);
  const bool on_terminal = TerminalProgress::IsTerminal(stderr);
  ConsoleSink sink(&progress);
  std::string file_name;
  // The workbook goes beside the results file, whatever the working folder.
  if (!results_path.empty() && !SplitPath(results_path, &input.folder, &file_name)) {
    sink.Error(FileFailure("convert", results_path, "cannot tell which folder it is in").message);
    return 1;
  }
  ConversionOptions options;
  if (on_terminal) options.progress = &progress;
  const ConversionSummary summary = RunConversion(input, sink, options);
  progress.Finish();
  // The sink has already said why the workbook was not written.
  if (!summary.ready) return 1;
  PrintSummary(summary);
  return 0;
}

}  // namespace kestrin
