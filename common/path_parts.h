#pragma once

#include <string>

namespace kestrin {

// Paths longer than this (terminator included) cannot be split.
inline constexpr std::size_t kMaxFullPath = 2048;

// Expands `path` to its full form (relative paths against the working folder,
// "." and ".." folded, repeated separators joined, without touching the disk)
// and splits it: `folder` gets the folder without a trailing separator ("" for
// a file in "/"), `name` the last component ("" when the path ends in "/").
// Returns false, leaving both untouched, when the full form is too long or the
// working folder cannot be read.
bool SplitPath(const std::string& path, std::string* folder, std::string* name);

// The text after the last "." of a file name; the whole name when it has none.
std::string GetFileExtension(const std::string& file_name);

}  // namespace kestrin
