#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "common/file_system.h"
#include "common/message_sink.h"
#include "common/password_prompt.h"
#include "prepare/passes.h"
#include "prepare/today.h"

namespace kestrin {

inline constexpr std::string_view kReportFileName = "Potential Errors.txt";
inline constexpr std::string_view kUploadFileName = "Ready for TIN Match.txt";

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
  // Asked for the password of a password-protected workbook (after Excel's
  // default one); none: such a list is refused as encrypted.
  PasswordPrompt* passwords = nullptr;
};

// What a run did, for the command line's summary.
struct PreparationSummary {
  bool ready = false;  // both files written and "File is ready." said
  std::size_t rows_read = 0;
  // Rows each pass of kPasses removed, and rows it warned about but kept.
  std::array<std::size_t, kPassCount> removed_by_pass{};
  std::array<std::size_t, kPassCount> warned_by_pass{};
  std::size_t rows_written = 0;
  std::size_t rows_not_read = 0;
  std::string not_read_note;  // the report's line about rows not read, if any
  std::string report_path;
  std::string upload_path;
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
