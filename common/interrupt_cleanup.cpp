#include "common/interrupt_cleanup.h"

#ifdef _WIN32
#include <windows.h>

#include "common/win32.h"
#else
#include <signal.h>
#include <unistd.h>

#include <array>
#endif

#include <atomic>
#include <cstring>

#include "common/terminal_password.h"

namespace kestrin {
namespace {

// A run holds two outputs at a time; a few more slots cost little.
constexpr int kSlots = 8;
constexpr std::size_t kPathBytes = 4096;

struct Slot {
  std::atomic<bool> taken{false};  // owned by a pending file
  std::atomic<bool> ready{false};  // `path` is complete and may be unlinked
  char path[kPathBytes];
};

Slot slots[kSlots];

static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

#ifdef _WIN32

// Windows runs the handler on a thread of its own while the others go on, so it may do
// what any code does; a file still open elsewhere in the process goes when it is closed,
// at the exit that follows, as Kestrin opens its files sharing their removal.
void RemoveFile(const char* path) { ::DeleteFileW(win32::WidePath(path).c_str()); }

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // A password being typed left the console without echo.
      RestoreTerminalEcho();
      RemoveTemporaryFiles();
      break;
    default:
      break;
  }
  // Not handled: the next handler, Windows' own, ends the process as it would have.
  return FALSE;
}

#else

void RemoveFile(const char* path) { ::unlink(path); }

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

void OnInterrupt(int signal_number) {
  // A password being typed left the terminal without echo.
  RestoreTerminalEcho();
  RemoveTemporaryFiles();
  // The handler was reset on entry: the signal, delivered again once the
  // handler returns, ends the process with the status a shell expects.
  ::raise(signal_number);
}

#endif

}  // namespace

int RememberTemporaryFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (!slots[i].taken.compare_exchange_strong(expected, true)) continue;
    std::memcpy(slots[i].path, path, length + 1);
    slots[i].ready.store(true);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].ready.store(false);
  slots[slot].taken.store(false);
}

void RemoveTemporaryFiles() {
  for (Slot& slot : slots) {
    if (slot.ready.load()) RemoveFile(slot.path);
  }
}

void RemoveTemporariesOnInterrupt() {
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : kEndingSignals) ::sigaction(signal_number, &action, nullptr);
#endif
}

}  // namespace kestrin
