#include "common/output/folder_lock.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "common/system/win32.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>

#include "common/system/path_parts.h"

namespace kestrin {

// Plain system calls, not the file-system seam: the lock orders runs and is
// no output, so the seam's fault tests count only the outputs' calls.

#ifdef _WIN32

FolderLock::FolderLock(const std::string& folder, bool wait) {
  // Every run opens the file sharing everything and asks for its removal on close, so
  // it stays while any run holds it open and goes with the last. A run that comes just
  // as the last lets go may find it being removed, and goes on unlocked.
  const std::wstring path = win32::WidePath(JoinPath(folder, ".kestrin-lock"));
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
  if (fd_ < 0) {
    ::CloseHandle(handle);
    return;
  }
  OVERLAPPED whole{};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  held_ = ::LockFileEx(handle, flags, 0, 1, 0, &whole);
}

// Closing the file releases the lock.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::_close(fd_);
}

#else

FolderLock::FolderLock(const std::string& folder, bool wait) {
  fd_ = ::open(FolderPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  held_ = result == 0;
}

// Closing the folder releases the lock.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

#endif

}  // namespace kestrin
