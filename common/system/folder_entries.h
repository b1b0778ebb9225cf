#pragma once

#include <string>
#include <vector>

namespace kestrin {

// The names of the entries of the folder at `path`, hidden ones included, in no set
// order; none when the folder cannot be read.
std::vector<std::string> FolderEntries(const std::string& path);

}  // namespace kestrin
