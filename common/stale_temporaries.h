#pragma once

#include <string>
#include <string_view>

#include "common/file_system.h"

namespace kestrin {

// A temporary output is named ".<name>.kestrin-<pid>-<random>-<count>" beside
// its target, so that the process that made it can be told from the name.
inline constexpr std::string_view kTemporaryMarker = ".kestrin-";

// A new temporary name of that form for `target`, unique within the process.
std::string TemporaryName(const std::string& target);

// Removes the temporaries of `target` left by processes that no longer exist
// (killed, or the machine lost power); never one of a running process.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& target, const FileSystem& fs = RealFileSystem());

}  // namespace kestrin
