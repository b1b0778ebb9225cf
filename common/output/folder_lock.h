#pragma once

#include <string>

namespace kestrin {

// Holds an advisory lock on an output folder for as long as it lives, so that
// runs writing into the same folder at the same time (two windows, two
// scripts) put their files in place one after the other, never interleaved.
// On Linux the lock is on the folder itself, so no lock file is left behind;
// Windows cannot lock a folder, so there the lock is on a hidden file in it,
// ".kestrin-lock", which goes when the last run holding it lets go.
class FolderLock {
 public:
  // Waits until no other run holds `folder` (as SplitPath gives folders), or
  // without `wait` takes the lock only if it is free. Where the folder cannot
  // be opened or its file system has no locks, goes on unlocked: the lock only
  // orders runs, and the outputs are written as before.
  explicit FolderLock(const std::string& folder, bool wait = true);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace kestrin
