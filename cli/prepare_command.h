#pragma once

#include <string>

namespace kestrin {

// `kestrin-cli prepare LIST`: the Run button's job from a terminal. Returns
// the exit status: 0 only when both files were written.
int RunPrepareCommand(const std::string& list_path);

}  // namespace kestrin
