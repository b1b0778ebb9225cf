#pragma once

#include "cli/command_options.h"
#include "common/secrets/password_prompt.h"

namespace kestrin {

// `kestrin-cli convert RESULTS...`: the Convert button's job from a
// terminal, once per results file, each on its own; with --list, the files
// are the parts of one upload's results, converted into one workbook joined
// to the list, whose password (a protected workbook) `passwords` answers.
// Returns the exit status: 0 only when every workbook was written.
int RunConvertCommand(const CommandOptions& options, PasswordPrompt& passwords);

}  // namespace kestrin
