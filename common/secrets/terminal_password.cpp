#include "common/secrets/terminal_password.h"

#ifdef _WIN32
#include <windows.h>

#include "common/system/win32.h"
#else
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>

namespace kestrin {

#ifdef _WIN32

namespace {

// The console input whose echo a read has turned off and its mode before,
// for the console handler (common/output/interrupt_cleanup.cpp): `saved_mode` is
// written before `changed_input` is set.
DWORD saved_mode = 0;
std::atomic<HANDLE> changed_input{nullptr};

bool WriteAll(HANDLE output, std::string_view text) {
  const std::wstring wide = win32::WideFromUtf8(text);
  DWORD written = 0;
  return ::WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
         0;
}

void PutBack(HANDLE input) {
  changed_input.store(nullptr);
  ::SetConsoleMode(input, saved_mode);
}

}  // namespace

TerminalRead ReadPasswordFromTerminal(std::string_view prompt, Password& password) {
  password.Clear();
  // The console itself, even when the standard streams go elsewhere.
  const HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return TerminalRead::kNoTerminal;
  const HANDLE output =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) {
    if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
    ::CloseHandle(input);
    return TerminalRead::kNoTerminal;
  }
  saved_mode = mode;
  changed_input.store(input);
  // Line editing stays on (backspace works); only the echo goes. Typing done
  // before the prompt appeared is dropped.
  ::FlushConsoleInputBuffer(input);
  if (!::SetConsoleMode(input, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                                   ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) ||
      !WriteAll(output, prompt)) {
    PutBack(input);
    ::CloseHandle(output);
    ::CloseHandle(input);
    return TerminalRead::kFailed;
  }

  TerminalRead outcome = TerminalRead::kRead;
  // One character at a time, so that no part of the password is left in a
  // buffer of its own; UTF-16 pairs are joined before they become UTF-8.
  wchar_t units[2] = {};
  int held = 0;
  for (;;) {
    DWORD got = 0;
    if (!::ReadConsoleW(input, &units[held], 1, &got, nullptr)) {
      outcome = TerminalRead::kFailed;
      break;
    }
    if (got == 0) {
      if (outcome == TerminalRead::kRead) outcome = TerminalRead::kEnded;
      break;
    }
    if (units[held] == L'\n') break;
    if (units[held] == L'\r') continue;
    if (units[held] == 0x1A && held == 0 && password.empty()) {  // Ctrl-Z, Windows' end of input
      outcome = TerminalRead::kEnded;
      continue;
    }
    if (held == 0 && units[0] >= 0xD800 && units[0] < 0xDC00) {
      held = 1;  // the high half of a pair: its low half follows
      continue;
    }
    const std::string bytes = win32::Utf8FromWide(std::wstring_view(units, held + 1));
    held = 0;
    if (outcome == TerminalRead::kRead && !password.Append(bytes)) {
      outcome = TerminalRead::kTooLong;  // the rest of the line is read and dropped
    }
    WipeMemory(const_cast<char*>(bytes.data()), bytes.size());
  }
  WipeMemory(units, sizeof units);
  // With the echo off, the Enter that ends the line moves to no new line.
  WriteAll(output, "\r\n");
  PutBack(input);
  ::CloseHandle(output);
  ::CloseHandle(input);
  if (outcome != TerminalRead::kRead) password.Clear();
  return outcome;
}

void RestoreTerminalEcho() {
  const HANDLE input = changed_input.load();
  if (input == nullptr) return;
  ::SetConsoleMode(input, saved_mode);
}

#else

namespace {

// The terminal a read has changed and its modes before, for a signal
// handler: `saved` is written before `changed_fd` is set.
struct termios saved_modes;
std::atomic<int> changed_fd{-1};

static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

void PutBack(int fd) {
  changed_fd.store(-1);
  ::tcsetattr(fd, TCSANOW, &saved_modes);
}

}  // namespace

TerminalRead ReadPasswordFromTerminal(std::string_view prompt, Password& password) {
  password.Clear();
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return TerminalRead::kNoTerminal;
  struct termios modes;
  if (::tcgetattr(fd, &modes) != 0) {
    ::close(fd);
    return TerminalRead::kNoTerminal;
  }
  saved_modes = modes;
  changed_fd.store(fd);
  // Line editing stays on (backspace works); only the echo goes, but the
  // Enter that ends the line still moves to the next one. Typing done before
  // the prompt appeared is dropped.
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
  modes.c_lflag |= ECHONL | ICANON;
  if (::tcsetattr(fd, TCSAFLUSH, &modes) != 0 || !WriteAll(fd, prompt)) {
    PutBack(fd);
    ::close(fd);
    return TerminalRead::kFailed;
  }

  TerminalRead outcome = TerminalRead::kRead;
  // One byte at a time, so that no part of the password is left in a
  // buffer of its own.
  char c = 0;
  for (;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      outcome = TerminalRead::kFailed;
      break;
    }
    if (got == 0) {
      if (outcome == TerminalRead::kRead) outcome = TerminalRead::kEnded;
      break;
    }
    if (c == '\n') break;
    if (outcome == TerminalRead::kRead && !password.Append(std::string_view(&c, 1))) {
      outcome = TerminalRead::kTooLong;  // the rest of the line is read and dropped
    }
  }
  WipeMemory(&c, sizeof c);
  // Ctrl-D leaves the cursor after the prompt.
  if (outcome == TerminalRead::kEnded) WriteAll(fd, "\n");
  PutBack(fd);
  ::close(fd);
  if (outcome != TerminalRead::kRead) password.Clear();
  return outcome;
}

void RestoreTerminalEcho() {
  const int fd = changed_fd.load();
  if (fd < 0) return;
  ::tcsetattr(fd, TCSANOW, &saved_modes);
  // The line the user was typing on is left; the shell's prompt starts anew.
  const ssize_t ignored = ::write(fd, "\n", 1);
  static_cast<void>(ignored);
}

#endif

}  // namespace kestrin
