#include "cli/prepare_command.h"

#include <cstdio>

#include "cli/console_sink.h"
#include "common/path_parts.h"
#include "prepare/preparation_run.h"
#include "cli/terminal_progress.h"

namespace kestrin {
namespace {

void PrintSummary(const PreparationSummary& summary) {
  std::printf("Rows read: %zu\n", summary.rows_read);
  if (!summary.not_read_note.empty()) std::printf("%s\n", summary.not_read_note.c_str());
  for (std::size_t i = 0; i < kPasses.size(); ++i) {
    const std::string name(kPasses[i].name);
    if (kPasses[i].removes) {
      std::printf("Removed by the %s: %zu\n", name.c_str(), summary.removed_by_pass[i]);
    } else {
      std::printf("Kept with warnings by the %s: %zu\n", name.c_str(), summary.warned_by_pass[i]);
    }
  }
  std::printf("Rows written: %zu\n", summary.rows_written);
  std::printf("Report: %s\n", summary.report_path.c_str());
  std::printf("Upload file: %s\n", summary.upload_path.c_str());
}

}  // namespace

int RunPrepareCommand(const std::string& list_path) {
  PreparationInput input;
  input.path = list_path;
  // The report names the list by its full path, whatever the working folder.
  if (!list_path.empty() && SplitPath(list_path, &input.folder, &input.file_name)) {
    input.path = input.folder + "/" + input.file_name;
  }

  // Only a person at a terminal wants the count; a log file would fill with it.
  TerminalProgress progress("preparing", "rows", stderr);
  ConsoleSink sink(&progress);
  PreparationOptions options;
  if (TerminalProgress::IsTerminal(stderr)) options.progress = &progress;
  const PreparationSummary summary = RunPreparation(input, sink, options);
  progress.Finish();
  // The sink has already said why the files were not written.
  if (!summary.ready) return 1;
  PrintSummary(summary);
  return 0;
}

}  // namespace kestrin
