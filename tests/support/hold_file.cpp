// A second program that holds a file open as Excel holds a workbook it shows: others may
// read it, not write, rename or remove it. For scripts/windows-smoke.sh (Windows only):
//
//   hold_file.exe PATH
//
// prints "held" once the file is held and lets it go when its standard input ends; exit
// status 1 when the file cannot be opened.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

int main() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr || count != 2) {
    std::fputs("usage: hold_file.exe PATH\n", stderr);
    return 2;
  }
  const HANDLE handle = ::CreateFileW(arguments[1], GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open the file (error %lu)\n", ::GetLastError());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  ::CloseHandle(handle);
  return 0;
}
