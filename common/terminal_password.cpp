#include "common/terminal_password.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace kestrin {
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

}  // namespace kestrin
