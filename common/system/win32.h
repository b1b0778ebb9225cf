#pragma once

// The Win32 boundary of common/'s Windows side: Kestrin's paths and texts are UTF-8, the
// system's are UTF-16, converted here and nowhere else. Windows builds only.

#include <string>
#include <string_view>

namespace kestrin::win32 {

// The UTF-16 form of UTF-8 text; bytes that are not UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// The UTF-8 form of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// A UTF-8 path as the file functions take it: UTF-16, and an absolute path too long for
// the classic limit gets the "\\?\" prefix (with its "/" turned into "\"), which lifts
// the limit on every Windows whatever its long-path setting.
std::wstring WidePath(std::string_view path);

// The errno value closest to a Win32 error code (GetLastError), whose reason ErrorText
// gives in Windows' words; a file another program holds open is kErrnoInUse, and a path
// whose folder is missing ENOTDIR (Windows tells it from a missing file).
int ErrnoFromError(unsigned long error);

// Sets errno from GetLastError(); returns -1, the failure value of the seam's calls.
int FailWithLastError();

}  // namespace kestrin::win32
