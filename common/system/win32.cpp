/*
 * Converts between Kestrin's UTF-8 text and errno values and the UTF-16 and error codes of
 * Windows. WidePath builds on WideFromUtf8 and adds the prefix that lifts the length limit where a
 * path needs it. FailWithLastError passes the thread's last error through ErrnoFromError, so it
 * must come straight after the failed call, before another system call replaces that error.
 */
#include "common/system/win32.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "common/failure.h"

namespace kestrin::win32 {

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  // The system counts in int, so text beyond INT_MAX bytes is cut there.
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  // The first call, with no buffer, only measures; the second fills. As the size is given, no
  // terminator is counted.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring WidePath(std::string_view path) {
  std::wstring wide = WideFromUtf8(path);
  // The classic limit is MAX_PATH (260) characters; a folder's is 12 fewer, so that an
  // 8.3 name still fits in it.
  if (wide.size() < MAX_PATH - 12) return wide;
  const auto is_separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool drive = wide.size() > 2 && wide[1] == L':' && is_separator(wide[2]);
  // Indexing is in range, since shorter paths have returned above. A "?" or "." in third place
  // marks a path that already has a device prefix.
  const bool share =
      is_separator(wide[0]) && is_separator(wide[1]) && wide[2] != L'?' && wide[2] != L'.';
  if (!drive && !share) return wide;  // relative, or prefixed already
  // Behind the prefix Windows no longer takes "/" as a separator, so each must become a backslash
  // first.
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  // "C:\lists\a" becomes "\\?\C:\lists\a". A share loses one of its two leading backslashes:
  // "\\server\lists" becomes "\\?\UNC\server\lists".
  return drive ? L"\\\\?\\" + wide : L"\\\\?\\UNC" + wide.substr(1);
}

int ErrnoFromError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    // A folder on the way is missing (or is a file): Windows tells it apart, and so does
    // its text (ErrorText).
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return kErrnoInUse;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOTSUP;
    // Codes without a closer match become a general input/output error, so a failure still sets a
    // nonzero errno.
    default:
      return EIO;
  }
}

// The result is -1, so that a caller can return it directly as its own failure.
int FailWithLastError() {
  errno = ErrnoFromError(::GetLastError());
  return -1;
}

}  // namespace kestrin::win32
