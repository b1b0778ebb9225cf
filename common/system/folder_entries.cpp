/*
 * Lists a folder through error codes, so an unreadable folder gives an empty list.
 */
#include "common/system/folder_entries.h"

#include <filesystem>
#include <system_error>

#include "common/system/utf8_path.h"

namespace kestrin {

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entry(PathFromUtf8(path), error);
  // A failed increment ends the loop too; the names read before it are kept.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    names.push_back(Utf8FromPath(entry->path().filename()));
  }
  return names;
}

}  // namespace kestrin
