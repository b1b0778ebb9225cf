#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kestrin::sheets {

// Runs `job` in a child process and returns the bytes it produced, or nothing
// when the child did not finish normally. A third-party parser that may
// overrun its buffers on a damaged file can then only harm the child.
std::optional<std::string> RunIsolated(const std::function<std::string()>& job);

}  // namespace kestrin::sheets
