#pragma once

#include "cli/command_options.h"
#include "common/secrets/password_prompt.h"

namespace kestrin {

// `kestrin-cli prepare LIST...`: the Run button's job from a terminal, once
// per list, each on its own; `passwords` answers for password-protected
// workbooks. Returns the exit status: 0 only when every list got both files.
int RunPrepareCommand(const CommandOptions& options, PasswordPrompt& passwords);

}  // namespace kestrin
