// The file-system seam on Linux and other POSIX systems.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/system/file_system.h"

namespace kestrin {
namespace {

// A device, pipe or socket is neither a regular file nor a folder, so both flags are false for it.
FileStatus StatusFrom(const struct stat& info) {
  return {S_ISREG(info.st_mode), S_ISDIR(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
}

}  // namespace

int FileSystem::Open(const char* path, int flags, mode_t mode) const {
  // O_CLOEXEC goes on every open, so that a program started later by exec does not inherit the
  // descriptor.
  return ::open(path, flags | O_CLOEXEC, mode);
}
ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) const {
  return ::read(fd, buffer, size);
}
ssize_t FileSystem::ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) const {
  // pread leaves the descriptor's own position alone, so a ReadAt does not disturb a sequence of
  // Read calls.
  return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}
ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) const {
  return ::write(fd, data, size);
}
// Only the data must reach the disk before the rename; fdatasync skips the
// timestamps.
int FileSystem::Fsync(int fd) const { return ::fdatasync(fd); }
int FileSystem::Close(int fd) const { return ::close(fd); }
int FileSystem::Rename(const char* from, const char* to) const { return ::rename(from, to); }
int FileSystem::Unlink(const char* path) const { return ::unlink(path); }
int FileSystem::Link(int fd, const char* path) const {
  // With AT_EMPTY_PATH the empty name means the file behind `fd` itself, which may have no name
  // yet. A name already taken fails with EEXIST and goes straight back to the caller.
  if (::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return 0;
  // Linking by descriptor needs CAP_DAC_READ_SEARCH; the /proc path does not.
  if (errno != ENOENT && errno != EPERM) return -1;
  // The prefix takes 14 characters, an int at most 11 and the terminator one: 26 of the 32.
  char proc_path[32];
  std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
  // The /proc entry is a symbolic link; without AT_SYMLINK_FOLLOW the call would try to link that
  // entry instead of the file.
  return ::linkat(AT_FDCWD, proc_path, AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

int FileSystem::Stat(const char* path, struct stat* status) const { return ::stat(path, status); }
int FileSystem::Fstat(int fd, struct stat* status) const { return ::fstat(fd, status); }
int FileSystem::Fchmod(int fd, mode_t mode) const { return ::fchmod(fd, mode); }

const FileSystem& RealFileSystem() {
  static const FileSystem real;
  return real;
}

std::optional<FileStatus> StatusOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return StatusFrom(info);
}

std::optional<FileStatus> StatusOfPath(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0) return std::nullopt;
  return StatusFrom(info);
}

std::optional<FileIdentity> IdentityOf(const char* path) {
  struct stat info {};
  // stat follows symbolic links, so a link and its target give the same identity, as do two hard
  // links.
  if (::stat(path, &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace kestrin
