/*
 * Expands paths to their full form and takes them apart as text, without looking at the file they
 * name. SplitPath rests on FullPath: on Windows the system does the expansion, elsewhere the
 * working folder is put before a relative path and FoldComponents cleans the result. The folder it
 * gives has lost its trailing separator, which JoinPath and FolderPath put back. SplitPathFailure
 * finds its reason by splitting again, so it must run while the working folder is still the one
 * the failed split saw.
 */
#include "common/system/path_parts.h"

#ifdef _WIN32
#include <windows.h>

#include "common/system/win32.h"
#else
#include <unistd.h>
#endif

#include <vector>

#include "common/text/text.h"

namespace kestrin {
namespace {

#ifdef _WIN32

constexpr std::string_view kSeparators = "\\/";

// Windows' own expansion: drive-relative paths ("C:lists", "\lists"), shares and the
// names Windows trims ("payees.txt. " is "payees.txt") as every other program sees them.
bool FullPath(const std::string& path, std::string& full) {
  const std::wstring wide = win32::WideFromUtf8(path.empty() ? "." : path);
  std::wstring expanded(kMaxFullPath, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(expanded.size()),
                                          expanded.data(), nullptr);
  // When the buffer is too small the call returns the size it needs, not 0, so a length that
  // reaches the buffer's size is a failure too.
  if (length == 0 || length >= expanded.size()) return false;
  expanded.resize(length);
  full = win32::Utf8FromWide(expanded);
  return full.size() + 1 <= kMaxFullPath;
}

#else

constexpr std::string_view kSeparators = "/";

bool FullPath(const std::string& path, std::string& full) {
  std::string joined;
  if (path.empty() || path.front() != '/') {
    std::vector<char> cwd(kMaxFullPath + 1);
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) return false;
    joined = cwd.data();
    if (!path.empty()) joined += '/';
  }
  joined += path;

  const std::vector<std::string> parts = FoldComponents(joined);
  // Folding drops the empty part after a last "/", so it is noted here: "lists/" must split into
  // the folder "lists" and an empty name.
  const bool trailing_separator = !path.empty() && path.back() == '/';

  full.assign(1, '/');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) full += '/';
    full += parts[i];
  }
  // With no parts the full form is already "/", and a second one would be wrong.
  if (trailing_separator && !parts.empty()) full += '/';
  return full.size() + 1 <= kMaxFullPath;
}

#endif

}  // namespace

std::string FolderOf(std::string_view path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  if (separator == std::string_view::npos) return {};
  return std::string(path.substr(0, separator + 1));
}

std::string NameOf(std::string_view path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::vector<std::string> FoldComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // For "a/" the last round starts at 2, the size, finds an empty part and moves to 3, which ends
  // the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

bool SplitPath(const std::string& path, std::string* folder, std::string* name) {
  std::string full;
  if (!FullPath(path, full)) return false;
  const std::size_t separator = full.find_last_of(kSeparators);
  std::string folder_part = full.substr(0, separator + 1);
  // "/payees.txt" has the folder part "/", which is stripped to "".
  while (!folder_part.empty() && kSeparators.find(folder_part.back()) != std::string::npos) {
    folder_part.pop_back();
  }
  if (folder != nullptr) *folder = std::move(folder_part);
  if (name != nullptr) *name = full.substr(separator + 1);
  return true;
}

std::string SplitPathFailure(const std::string& path) {
  // Splitting fails only for a full form too long, or for a working folder
  // that cannot be read.
  if (SplitPath(".", nullptr, nullptr) && !SplitPath(path, nullptr, nullptr)) {
    return "the path is too long (over " + GroupedCount(kMaxFullPath - 1) + " bytes)";
  }
  return "cannot tell which folder it is in";
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += kPathSeparator;
  path += name;
  return path;
}

std::string FolderPath(std::string_view folder) {
  if (folder.empty()) return std::string(1, kPathSeparator);
  // The separator test keeps this to Windows: elsewhere "C:" is an ordinary folder name.
  const bool drive = kPathSeparator == '\\' && folder.size() == 2 && folder[1] == ':';
  if (drive) return std::string(folder) + kPathSeparator;
  return std::string(folder);
}

// "a.tar.gz" gives "gz", and "payees." gives "".
std::string GetFileExtension(const std::string& file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string::npos) return file_name;
  return file_name.substr(dot + 1);
}

}  // namespace kestrin
