#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/system/file_system.h"
#include "common/system/processes.h"

namespace kestrin {

// A temporary output is named ".<name>.kestrin-<pid>-<random>-<count>" beside
// its target, so that the process that made it can be told from the name.
inline constexpr std::string_view kTemporaryMarker = ".kestrin-";

// A new temporary name of that form for `target`, unique within the process.
std::string TemporaryName(const std::string& target);

// The process that made the temporary named `entry` (a name in a folder, for
// any target), or 0 when `entry` is no name of that form.
ProcessId TemporaryOwner(std::string_view entry);

// Removes every temporary in `folder` (as SplitPath gives folders: "" is "/")
// that a process no longer running left there (killed, or the machine lost
// power), whatever output it was for; never one of a running process.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder, const FileSystem& fs = RealFileSystem());

// The same, among `entries`, the names in `folder` as listed already.
int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& entries,
                           const FileSystem& fs);

}  // namespace kestrin
