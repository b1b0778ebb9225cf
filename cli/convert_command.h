#pragma once

#include "cli/command_options.h"

namespace kestrin {

// `kestrin-cli convert RESULTS...`: the Convert button's job from a
// terminal, once per results file, each on its own. Returns the exit status:
// 0 only when every workbook was written.
int RunConvertCommand(const CommandOptions& options);

}  // namespace kestrin
