// The file-system seam on Windows: the descriptors are the C library's, each holding a
// Win32 handle, and paths go to the system as UTF-16 (common/system/win32.h).
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "common/failure.h"
#include "common/system/file_system.h"
#include "common/system/win32.h"

namespace kestrin {
namespace {

using win32::FailWithLastError;
using win32::WidePath;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// One read or write: Windows moves at most 4 GiB at once, and less is always allowed.
DWORD ChunkOf(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

// The last part of a path, after its last "\" or "/".
std::string_view NameIn(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// As on Linux, a name that begins with "." is hidden: Kestrin's temporaries and journals.
bool HiddenName(std::string_view path) { return NameIn(path).starts_with('.'); }

// Whether another program holds `path` open without letting it be removed, which is
// what keeps Windows from replacing or removing it ("access denied" does not say so).
bool HeldOpen(const std::wstring& path) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Fails with `error`, telling "in use" apart from "access denied". The error is taken
// from the caller, read straight after the failed call: any look at the file since
// (whether it exists, whether it is a folder) sets the last error anew, and a file that
// could not be made in a read-only folder would then fail as "no such file".
int FailNaming(DWORD error, const std::wstring& path, const std::wstring& other = {}) {
  if (error == ERROR_ACCESS_DENIED && (HeldOpen(path) || (!other.empty() && HeldOpen(other)))) {
    errno = kErrnoInUse;
  } else {
    errno = win32::ErrnoFromError(error);
  }
  return -1;
}

bool IsFolderPath(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Takes the read-only attribute off the file at `path`, as the step before removing or
// replacing it: on Linux a file's own mode never keeps it from that, only its folder's,
// and Kestrin removes or replaces only its own files and earlier outputs (an upload file
// marked read-only would otherwise stay behind, hidden, under the name it was set aside
// by). The attributes it had, or nothing when it was not read-only or is a folder.
std::optional<DWORD> ClearReadOnly(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  const DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (!::SetFileAttributesW(path.c_str(), cleared == 0 ? FILE_ATTRIBUTE_NORMAL : cleared)) {
    return std::nullopt;
  }
  return attributes;
}

}  // namespace

int FileSystem::Open(const char* path, int flags, mode_t) const {
  if ((flags & kOpenFolder) != 0) {
    errno = ENOTSUP;
    return -1;
  }
  const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
  DWORD desired = GENERIC_READ;
  if (access == O_WRONLY) desired = GENERIC_WRITE;
  if (access == O_RDWR) desired = GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  if ((flags & O_CREAT) != 0) {
    disposition = (flags & O_EXCL) != 0    ? CREATE_NEW
                  : (flags & O_TRUNC) != 0 ? CREATE_ALWAYS
                                           : OPEN_ALWAYS;
  } else if ((flags & O_TRUNC) != 0) {
    disposition = TRUNCATE_EXISTING;
  }
  // The mode is not Windows': a new file takes the folder's permissions.
  const DWORD attributes =
      (flags & O_CREAT) != 0 && HiddenName(path) ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL;
  const std::wstring wide = WidePath(path);
  // Sharing everything, so that Kestrin never stops another program (or its own cleanup
  // on Ctrl-C) reading, renaming or removing a file it has open, as on Linux.
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), desired, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED && IsFolderPath(wide)) {
      errno = EISDIR;
      return -1;
    }
    return FailNaming(error, wide);
  }
  const int crt_access = access == O_WRONLY ? _O_WRONLY : access == O_RDWR ? _O_RDWR : _O_RDONLY;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), crt_access | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) const {
  DWORD got = 0;
  if (!::ReadFile(HandleOf(fd), buffer, ChunkOf(size), &got, nullptr)) {
    if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    return FailWithLastError();
  }
  return static_cast<ssize_t>(got);
}

ssize_t FileSystem::ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!::ReadFile(HandleOf(fd), buffer, ChunkOf(size), &got, &at)) {
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    return FailWithLastError();
  }
  return static_cast<ssize_t>(got);
}

ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) const {
  DWORD written = 0;
  if (!::WriteFile(HandleOf(fd), data, ChunkOf(size), &written, nullptr)) {
    return FailWithLastError();
  }
  return static_cast<ssize_t>(written);
}

int FileSystem::Fsync(int fd) const {
  return ::FlushFileBuffers(HandleOf(fd)) ? 0 : FailWithLastError();
}

int FileSystem::Close(int fd) const { return ::_close(fd); }

int FileSystem::Rename(const char* from, const char* to) const {
  const std::wstring wide_from = WidePath(from);
  const std::wstring wide_to = WidePath(to);
  // The file takes the hidden state of its new name: a temporary put in place must not
  // stay hidden. Changed before the move, so that a crash between the two leaves at worst
  // a visible temporary, which the next run removes, never a hidden output.
  const DWORD attributes = ::GetFileAttributesW(wide_from.c_str());
  const bool hide = HiddenName(to);
  const bool change =
      attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0) != hide;
  if (change) {
    const DWORD changed = hide ? attributes | FILE_ATTRIBUTE_HIDDEN
                               : attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(wide_from.c_str(), changed == 0 ? FILE_ATTRIBUTE_NORMAL : changed);
  }
  const auto move = [&] {
    return ::MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  };
  if (move()) return 0;
  DWORD failure = ::GetLastError();
  // A read-only file is replaced as on Linux (ClearReadOnly), or keeps its attribute.
  if (failure == ERROR_ACCESS_DENIED) {
    if (const auto replaced = ClearReadOnly(wide_to)) {
      if (move()) return 0;
      failure = ::GetLastError();
      ::SetFileAttributesW(wide_to.c_str(), *replaced);
    }
  }
  const int result = FailNaming(failure, wide_to, wide_from);
  const int error = errno;
  if (change) ::SetFileAttributesW(wide_from.c_str(), attributes);
  errno = error;
  return result;
}

int FileSystem::Unlink(const char* path) const {
  const std::wstring wide = WidePath(path);
  if (::DeleteFileW(wide.c_str())) return 0;
  DWORD failure = ::GetLastError();
  // Removed whether or not it is read-only, as on Linux (ClearReadOnly).
  if (failure == ERROR_ACCESS_DENIED) {
    if (const auto removed = ClearReadOnly(wide)) {
      if (::DeleteFileW(wide.c_str())) return 0;
      failure = ::GetLastError();
      ::SetFileAttributesW(wide.c_str(), *removed);
    }
  }
  return FailNaming(failure, wide);
}

// Never called: without unnamed files every pending file is named from the start.
int FileSystem::Link(int, const char*) const {
  errno = ENOTSUP;
  return -1;
}

// What the C library's stat would say, for a UTF-8 path: the type, the size and whether
// the file is read-only. Nothing more exists to tell: who may read a file is its access
// control list's business (common/output/output_access.h).
int FileSystem::Stat(const char* path, struct stat* status) const {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
    return FailWithLastError();
  }
  *status = {};
  const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool read_only = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  status->st_mode = static_cast<decltype(status->st_mode)>((folder ? _S_IFDIR | 0111 : _S_IFREG) |
                                                           (read_only ? 0444 : 0666));
  status->st_size = static_cast<decltype(status->st_size)>(
      (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
  status->st_nlink = 1;
  return 0;
}

int FileSystem::Fstat(int fd, struct stat* status) const { return ::fstat(fd, status); }

// Windows has no mode bits to change: a file keeps what its folder's access control
// list gives it.
int FileSystem::Fchmod(int, mode_t) const { return 0; }

const FileSystem& RealFileSystem() {
  static const FileSystem real;
  return real;
}

std::optional<FileStatus> StatusOf(int fd) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return std::nullopt;
  }
  if (::GetFileType(handle) != FILE_TYPE_DISK) return FileStatus{false, false, 0};
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information)) {
    FailWithLastError();
    return std::nullopt;
  }
  const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return FileStatus{!folder, folder,
                    (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow};
}

std::optional<FileStatus> StatusOfPath(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
    FailWithLastError();
    return std::nullopt;
  }
  const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return FileStatus{!folder && (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0, folder,
                    (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

std::optional<FileIdentity> IdentityOf(const char* path) {
  // No access asked: only the identity is read. Backup semantics open folders too.
  const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    FailWithLastError();
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information);
  if (!known) FailWithLastError();
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileIdentity{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace kestrin
