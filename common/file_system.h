#pragma once

#include <sys/types.h>

#include <cstddef>

namespace kestrin {

// The system calls the jobs read and write files through. Tests replace it to
// make the Nth write (or a rename, or a read) fail like a full disk would.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode) const;
  virtual ssize_t Read(int fd, void* buffer, std::size_t size) const;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
  virtual int Fsync(int fd) const;
  virtual int Close(int fd) const;
  virtual int Rename(const char* from, const char* to) const;
  virtual int Unlink(const char* path) const;
  // Gives the unnamed file open on `fd` (O_TMPFILE) the name `path`.
  virtual int Link(int fd, const char* path) const;
};

// The real thing: plain POSIX calls.
const FileSystem& RealFileSystem();

}  // namespace kestrin
