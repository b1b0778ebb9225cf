#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/system/path_parts.h"

namespace kestrin::testing {

// A fresh folder under $KESTRIN_TEST_TEMP or $TMPDIR (else the system's
// temporary folder), or under `base`, removed with everything in it at the
// end. Paths are UTF-8, joined with the system's separator, as Kestrin's own
// are.
class TempFolder {
 public:
  TempFolder();
  explicit TempFolder(const std::string& base);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return kestrin::JoinPath(path_, name); }

  // Names of the entries in the folder, sorted (hidden ones included).
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

// A folder on tmpfs to make TempFolders in (/dev/shm), "" when there is none
// (always on Windows).
std::string TmpfsBase();

// Names of the entries in any folder, sorted (hidden ones included).
std::vector<std::string> EntriesOf(const std::string& folder);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);
bool Exists(const std::string& path);
// A file of two gigabytes on paper and nothing on disk; returns `path`.
std::string WriteSparseFile(const std::string& path);
// A new empty folder; returns `path`.
std::string MakeFolder(const std::string& path);
// A FIFO (named pipe) among the files; returns `path`, or "" where the system
// has none (Windows).
std::string MakeFifo(const std::string& path);

// A path from the root of the disk as the system writes it: "/srv/lists" on
// Linux, "C:\\srv\\lists" on Windows.
std::string RootedPath(std::string_view posix_path);

// A fixture shipped under tests/fixtures.
std::string FixturePath(std::string_view relative);

}  // namespace kestrin::testing
