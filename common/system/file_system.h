#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kestrin {

// Flags of FileSystem::Open beyond the C library's O_RDONLY, O_WRONLY, O_CREAT, O_EXCL and
// O_TRUNC, which mean the same on every system: what only some systems have.
#ifdef _WIN32
// No unnamed files: a pending file has its hidden name from the start.
inline constexpr int kOpenUnnamed = 0;
// A folder cannot be opened to be synced; the rename's write-through does that job, so the
// open fails (ENOTSUP) and the sync is skipped.
inline constexpr int kOpenFolder = 0x40000000;
// Files are never FIFOs, so nothing can keep an open waiting.
inline constexpr int kOpenNoWait = 0;
#else
// An unnamed file in the folder the path names (O_TMPFILE), where the file system has them.
inline constexpr int kOpenUnnamed = O_TMPFILE;
// The folder itself, to sync it after a rename.
inline constexpr int kOpenFolder = O_DIRECTORY;
// A FIFO given by mistake cannot hang the open.
inline constexpr int kOpenNoWait = O_NONBLOCK;
#endif

// The system calls the jobs read and write files through. Tests replace it to
// make the Nth write (or a rename, or a read) fail like a full disk would.
// Paths are UTF-8 on every system (the Windows side hands them on as UTF-16).
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode) const;
  virtual ssize_t Read(int fd, void* buffer, std::size_t size) const;
  // Reads up to `size` bytes at `offset` without moving the file's position; the bytes
  // read, 0 at the end, -1 with errno set on failure.
  virtual ssize_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) const;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
  virtual int Fsync(int fd) const;
  virtual int Close(int fd) const;
  // Replaces `to` when it exists.
  virtual int Rename(const char* from, const char* to) const;
  virtual int Unlink(const char* path) const;
  // Gives the unnamed file open on `fd` (kOpenUnnamed) the name `path`.
  virtual int Link(int fd, const char* path) const;
  // Who may read and write a file (common/output/output_access.h decides).
  virtual int Stat(const char* path, struct stat* status) const;
  virtual int Fstat(int fd, struct stat* status) const;
  virtual int Fchmod(int fd, mode_t mode) const;
};

// The real thing: plain POSIX calls, or their Win32 counterparts. On Windows, as on
// Linux, a file Kestrin has open never stops another program reading, renaming or
// removing it, and names that begin with "." are hidden.
const FileSystem& RealFileSystem();

// What a descriptor is open on.
struct FileStatus {
  bool regular;  // a plain file: not a folder, FIFO or device
  bool folder;
  std::uint64_t size;
};

// The status of what `fd` is open on; nothing, with errno set, when it cannot be had.
// Plain system calls, outside the seam, as is the one below.
std::optional<FileStatus> StatusOf(int fd);

// The status of what `path` names, following links; nothing, with errno set, when it
// cannot be had.
std::optional<FileStatus> StatusOfPath(const char* path);

// Which file or folder a path names, as the disk sees it: two spellings of one folder, or
// a link and what it links to, have the same identity.
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t number;
  auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const char* path);

}  // namespace kestrin
