#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin::testing {

// A fresh folder under $TMPDIR (or `base`), removed with everything in it at
// the end.
class TempFolder {
 public:
  TempFolder();
  explicit TempFolder(const std::string& base);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Names of the entries in the folder, sorted (hidden ones included).
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

// A folder on tmpfs to make TempFolders in (/dev/shm), "" when there is none.
std::string TmpfsBase();

// Names of the entries in any folder, sorted (hidden ones included).
std::vector<std::string> EntriesOf(const std::string& folder);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);
bool Exists(const std::string& path);
// A file of two gigabytes on paper and nothing on disk; returns `path`.
std::string WriteSparseFile(const std::string& path);

// A fixture shipped under tests/fixtures.
std::string FixturePath(std::string_view relative);

}  // namespace kestrin::testing
