/*
 * Two file systems that refuse chosen calls and hand the others to the real one. In the first,
 * each override asks ShouldFail, which counts calls of the chosen kind and sets errno for the one
 * to fail; the second judges an open by its flags and path alone.
 */
#include "support/failing_file_system.h"

#include <fcntl.h>

#include "common/system/path_parts.h"

namespace kestrin::testing {

bool FailingFileSystem::ShouldFail(Call call) const {
  if (call != call_) return false;
  // Equality makes just one call fail: with nth_ 3, calls 1 and 2 go through, the third fails and
  // the fourth goes through again.
  if (++seen_ != nth_) return false;
  errno = error_;
  return true;
}

int FailingFileSystem::Open(const char* path, int flags, mode_t mode) const {
  return ShouldFail(Call::kOpen) ? -1 : FileSystem::Open(path, flags, mode);
}
ssize_t FailingFileSystem::Read(int fd, void* buffer, std::size_t size) const {
  return ShouldFail(Call::kRead) ? -1 : FileSystem::Read(fd, buffer, size);
}
ssize_t FailingFileSystem::ReadAt(int fd, void* buffer, std::size_t size,
                                  std::uint64_t offset) const {
  return ShouldFail(Call::kRead) ? -1 : FileSystem::ReadAt(fd, buffer, size, offset);
}
ssize_t FailingFileSystem::Write(int fd, const void* data, std::size_t size) const {
  return ShouldFail(Call::kWrite) ? -1 : FileSystem::Write(fd, data, size);
}
int FailingFileSystem::Fsync(int fd) const {
  return ShouldFail(Call::kFsync) ? -1 : FileSystem::Fsync(fd);
}
int FailingFileSystem::Close(int fd) const {
  if (ShouldFail(Call::kClose)) {
    // The descriptor is really closed, so the pretended failure leaks nothing; errno is set again
    // as the real close may have changed it.
    FileSystem::Close(fd);
    errno = error_;
    return -1;
  }
  return FileSystem::Close(fd);
}
int FailingFileSystem::Rename(const char* from, const char* to) const {
  return ShouldFail(Call::kRename) ? -1 : FileSystem::Rename(from, to);
}

int FailingFileSystem::Unlink(const char* path) const {
  return ShouldFail(Call::kUnlink) ? -1 : FileSystem::Unlink(path);
}
int FailingFileSystem::Link(int fd, const char* path) const {
  return ShouldFail(Call::kLink) ? -1 : FileSystem::Link(fd, path);
}

int FailingFileSystem::Fchmod(int fd, mode_t mode) const {
  return ShouldFail(Call::kFchmod) ? -1 : FileSystem::Fchmod(fd, mode);
}

int ReadOnlyFolder::Open(const char* path, int flags, mode_t mode) const {
  const std::string opened(path);
  const bool writes = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
  // The separator after the folder's name keeps "/a/bc" from counting as inside "/a/b". The paths
  // are compared as text.
  const bool inside = opened == folder_ || opened.rfind(folder_ + kPathSeparator, 0) == 0 ||
                      opened.rfind(folder_ + "/", 0) == 0;
  if (writes && inside) {
    errno = EACCES;
    return -1;
  }
  return FileSystem::Open(path, flags, mode);
}

}  // namespace kestrin::testing
