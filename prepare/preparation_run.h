#pragma once

#include <optional>
#include <string>

#include "common/file_system.h"
#include "common/message_sink.h"
#include "prepare/preparation_summary.h"
#include "prepare/today.h"

namespace kestrin {

// What the input browse control gives: the path as the user left it, and the
// folder and file name of its full form.
struct PreparationInput {
  std::string path;
  std::string folder;
  std::string file_name;
};

struct PreparationOptions {
  // Where the outputs go, without a trailing separator; beside the list when
  // not set.
  std::optional<std::string> output_folder = std::nullopt;
  Clock today = LocalToday;
  const FileSystem* file_system = &RealFileSystem();
  // Told the rows read once the list is loaded and the rows written at the end.
  ProgressSink* progress = &NoProgress();
};

// The Run button's job: loads the payee list, runs the passes of kPasses, writes
// "Potential Errors.txt" and "Ready for TIN Match.txt" beside the list (or in
// the output folder) and ends with "File is ready.". Every outcome goes to
// `messages`; on any failure nothing is written and earlier output files stay
// as they were. Runs writing into one folder at once put their pairs in place
// one after the other, so the two files always come from the same run.
PreparationSummary RunPreparation(const PreparationInput& input, MessageSink& messages,
                                  const PreparationOptions& options = {});

}  // namespace kestrin
