#pragma once

#include <string>

namespace kestrin {

// `kestrin-cli convert RESULTS`: the Convert button's job from a terminal.
// Returns the exit status: 0 only when the workbook was written.
int RunConvertCommand(const std::string& results_path);

}  // namespace kestrin
