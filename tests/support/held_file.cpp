/*
 * Opens the file on Windows with read sharing only and closes it on destruction; elsewhere does
 * nothing.
 */
#include "support/held_file.h"

#ifdef _WIN32
#include <windows.h>

#include "common/system/win32.h"
#endif

namespace kestrin::testing {

#ifdef _WIN32

HeldFile::HeldFile(const std::string& path) {
  const HANDLE handle = ::CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // INVALID_HANDLE_VALUE is not null, so it is kept out of handle_, where null means not held.
  if (handle != INVALID_HANDLE_VALUE) handle_ = handle;
}

HeldFile::~HeldFile() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
}

#else

HeldFile::HeldFile(const std::string&) {}
HeldFile::~HeldFile() = default;

#endif

}  // namespace kestrin::testing
