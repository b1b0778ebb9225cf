#pragma once

#include <cerrno>
#include <string>
#include <utility>

#include "common/system/file_system.h"

namespace kestrin::testing {

// The real file system, except that the Nth call of one kind fails with a
// chosen errno: a full disk on the third write, a rename refused, and so on.
// Reads at an offset are reads (kRead) too.
class FailingFileSystem : public FileSystem {
 public:
  enum class Call { kOpen, kRead, kWrite, kFsync, kClose, kRename, kUnlink, kLink, kFchmod };

  FailingFileSystem(Call call, int nth, int error = ENOSPC)
      : call_(call), nth_(nth), error_(error) {}

  int Open(const char* path, int flags, mode_t mode) const override;
  ssize_t Read(int fd, void* buffer, std::size_t size) const override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) const override;
  ssize_t Write(int fd, const void* data, std::size_t size) const override;
  int Fsync(int fd) const override;
  int Close(int fd) const override;
  int Rename(const char* from, const char* to) const override;
  int Unlink(const char* path) const override;
  int Link(int fd, const char* path) const override;
  int Fchmod(int fd, mode_t mode) const override;

  int calls() const { return seen_; }

 private:
  bool ShouldFail(Call call) const;

  Call call_;
  int nth_;
  int error_;
  mutable int seen_ = 0;
};

// The real file system, except that no file may be made or written in
// `folder` (a folder the user may read but not change): such an open fails
// with EACCES.
class ReadOnlyFolder : public FileSystem {
 public:
  explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {}
  int Open(const char* path, int flags, mode_t mode) const override;

 private:
  std::string folder_;
};

}  // namespace kestrin::testing
