#include "common/system/console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdlib>

#include "common/system/win32.h"
#else
#include <unistd.h>
#endif

namespace kestrin {

#ifdef _WIN32

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(win32::Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

namespace {

UINT console_output_code_page = 0;

void RestoreConsoleCodePage() { ::SetConsoleOutputCP(console_output_code_page); }

}  // namespace

// The code page belongs to the console, which outlives the program: it is put back.
void ShowUtf8OnConsole() {
  if (console_output_code_page != 0) return;
  console_output_code_page = ::GetConsoleOutputCP();
  if (console_output_code_page == 0 || console_output_code_page == CP_UTF8) return;
  if (::SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleCodePage);
}

bool IsTerminal(std::FILE* out) {
  // A console, not merely a character device (_isatty is true for NUL too).
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(out)));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void ShowUtf8OnConsole() {}

bool IsTerminal(std::FILE* out) { return ::isatty(::fileno(out)) == 1; }

#endif

}  // namespace kestrin
