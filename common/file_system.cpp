/*
 * Passes the file-system calls straight to the system, leaving results and errno as the system set
 * them.
 */
#include "common/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace kestrin {

int FileSystem::Open(const char* path, int flags, mode_t mode) const {
  // Close-on-exec is added to every open, so that a program started through exec does not inherit
  // the descriptor.
  return ::open(path, flags | O_CLOEXEC, mode);
}
ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) const {
  return ::read(fd, buffer, size);
}
ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) const {
  return ::write(fd, data, size);
}
// Only the data must reach the disk before the rename; fdatasync skips the
// timestamps.
int FileSystem::Fsync(int fd) const { return ::fdatasync(fd); }
int FileSystem::Close(int fd) const { return ::close(fd); }
int FileSystem::Rename(const char* from, const char* to) const { return ::rename(from, to); }
int FileSystem::Exchange(const char* first, const char* second) const {
  return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
}
int FileSystem::Unlink(const char* path) const { return ::unlink(path); }

const FileSystem& RealFileSystem() {
  // Built on the first call, which C++ makes thread-safe, and shared by every caller.
  static const FileSystem real;
  return real;
}

}  // namespace kestrin
