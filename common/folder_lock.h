#pragma once

#include <string>

namespace kestrin {

// Holds an advisory lock on an output folder for as long as it lives, so that
// runs writing into the same folder at the same time (two windows, two
// scripts) put their files in place one after the other, never interleaved.
// The lock is on the folder itself, so no lock file is left behind.
class FolderLock {
 public:
  // Waits until no other run holds `folder` ("" for "/"). Where the folder
  // cannot be opened or its file system has no locks, goes on unlocked: the
  // lock only orders runs, and the outputs are written as before.
  explicit FolderLock(const std::string& folder);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace kestrin
