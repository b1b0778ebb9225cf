#pragma once

#include <optional>
#include <string>

#include "common/message_sink.h"
#include "common/secrets/password_prompt.h"
#include "common/system/file_system.h"
#include "prepare/payee_rows.h"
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
  // Told the rows and the bytes read while the list loads, that the files
  // are being written, and the rows written at the end; asked whether to
  // stop.
  ProgressSink* progress = &NoProgress();
  // A list past these is refused as it is read.
  ListLimits list_limits = {};
  // Asked for the password of a password-protected workbook (after Excel's
  // default one); none: such a list is refused as encrypted.
  PasswordPrompt* passwords = nullptr;
};

// The Run button's job: loads the payee list, runs the passes of kPasses,
// writes "Potential Errors.txt" and the upload file "Ready for TIN Match.txt"
// (or, for more than kMaxUploadRows rows, "Ready for TIN Match (1 of n).txt"
// to "(n of n).txt") beside the list (or in the output folder) and ends with
// "File is ready.". Every outcome goes to `messages`; a list that cannot be
// read or is not a payee list, any failure to write, or the user stopping the
// run (kJobCancelled) leaves every earlier output as it was and writes
// nothing; so does a list of which the passes leave no row, which says
// NothingToUploadMessage instead of "File is ready.". The new files replace
// the report and every upload file of the earlier run together
// (common/output/pending_set.h), and runs writing into one folder at once do so one
// after the other; the summary names the list the earlier report was for
// when it was another (PreparationSummary::replaced_list).
PreparationSummary RunPreparation(const PreparationInput& input, MessageSink& messages,
                                  const PreparationOptions& options = {});

}  // namespace kestrin
