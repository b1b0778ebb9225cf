#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "cli/command_options.h"

namespace kestrin {

// Runs `one` on each file of `options` in turn, whatever became of the
// earlier ones. With several files and plain output, each file's lines follow
// a line naming it, and a last line counts the files ready and failed.
// Returns the exit status: 0 only when every file is ready.
int RunEachFile(const CommandOptions& options,
                const std::function<bool(const std::string& file)>& one);

}  // namespace kestrin
