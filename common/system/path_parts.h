#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// Paths longer than this (terminator included) cannot be split: Windows' longest
// path. Linux's own limit is lower; a path past it fails to open, saying so.
inline constexpr std::size_t kMaxFullPath = 32768;

// The separator of the paths SplitPath gives: "\" on Windows, "/" elsewhere. Windows also
// reads "/" as one, and every function here does too there.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Expands `path` to its full form (relative paths against the working folder,
// "." and ".." folded, repeated separators joined, without touching the disk)
// and splits it: `folder` gets the folder without a trailing separator ("" for
// a file in "/", "C:" for one in "C:\"), `name` the last component ("" when the
// path ends in a separator). Returns false, leaving both untouched, when the full
// form is too long or the working folder cannot be read.
bool SplitPath(const std::string& path, std::string* folder, std::string* name);

// Why SplitPath fails for `path`, as a failure's reason: "the path is too long
// (...)", or "cannot tell which folder it is in" when the working folder
// cannot be read.
std::string SplitPathFailure(const std::string& path);

// The path of `name` in `folder`, a folder as SplitPath gives it.
std::string JoinPath(std::string_view folder, std::string_view name);

// A folder as SplitPath gives it, as a path that opens it: "" is "/", and "C:" is "C:\"
// (plain "C:" would be the working folder of drive C).
std::string FolderPath(std::string_view folder);

// The path's folder with its trailing separator ("lists/payees.txt" gives "lists/"),
// "" when the path has no separator. Textual only: nothing is expanded or checked.
std::string FolderOf(std::string_view path);

// The path's last component: the text after its last separator, the whole path when
// it has none.
std::string NameOf(std::string_view path);

// The components of `path` with empty ones and "." dropped, and each ".."
// taking away the component before it (none when there is none):
// "a//b/./../c" gives {"a", "c"}. Textual only, so links are not followed; "/" is
// the only separator (the parts of zip archives are named so too).
std::vector<std::string> FoldComponents(std::string_view path);

// The text after the last "." of a file name; the whole name when it has none.
std::string GetFileExtension(const std::string& file_name);

}  // namespace kestrin
