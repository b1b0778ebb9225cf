/*
 * Splits paths purely as text, so ".." after a symbolic link leads to the folder holding the link,
 * not to the parent of what it points at. SplitPath makes the path absolute through FullPath,
 * which folds it with FoldComponents, then cuts at the last slash. FolderOf and NameOf cut the
 * path as given; that folder keeps its slash, so the two joined give the path back.
 */
#include "common/path_parts.h"

#include <unistd.h>

#include <vector>

namespace kestrin {
namespace {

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
  // Folding drops the empty last part, so a closing slash is noted here and put back below, except
  // for the root, which would become "//".
  const bool trailing_separator = !path.empty() && path.back() == '/';

  full.assign(1, '/');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) full += '/';
    full += parts[i];
  }
  if (trailing_separator && !parts.empty()) full += '/';
  return full.size() + 1 <= kMaxFullPath;
}

}  // namespace

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

std::string NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::string> FoldComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // At the root ".." has nothing to remove: "/../a" folds to "a".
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
  const std::size_t slash = full.rfind('/');
  // For "/a.txt" this is "/", which the loop strips to "".
  std::string folder_part = full.substr(0, slash + 1);
  while (!folder_part.empty() && folder_part.back() == '/') folder_part.pop_back();
  if (folder != nullptr) *folder = std::move(folder_part);
  if (name != nullptr) *name = full.substr(slash + 1);
  return true;
}

std::string GetFileExtension(const std::string& file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string::npos) return file_name;
  return file_name.substr(dot + 1);
}

}  // namespace kestrin
