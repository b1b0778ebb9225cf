#include "common/output/interrupt_cleanup.h"

#ifdef _WIN32
#include <windows.h>

#include "common/system/win32.h"
#else
#include <signal.h>
#include <unistd.h>

#include <array>
#endif

#include <atomic>
#include <cstring>
#include <new>

#include "common/secrets/terminal_password.h"

namespace kestrin {
namespace {

// A slot holds one remembered path. Slots come in blocks that are made as a run
// needs them (a list of a million rows has a dozen files pending at once) and
// are never freed, so that the handler may walk them at any moment.
constexpr int kBlockSlots = 16;

enum SlotState : int {
  kFree,
  kClaimed,  // owned by a pending file; its path is being copied
  kMaking,   // the path is complete and its file is being made
  kReady,    // the path is complete and may be unlinked
};

struct Slot {
  std::atomic<int> state{kFree};
  // Made for the first path the slot holds and kept for the next that fit: a
  // handler may read it at any moment, so it is never replaced or freed.
  std::atomic<char*> path{nullptr};
  std::size_t capacity = 0;
};

// Room for a path of `length` bytes, rounded up so that most later paths fit.
constexpr std::size_t kPathRoom = 512;

struct Block {
  Slot slots[kBlockSlots];
  std::atomic<Block*> next{nullptr};
};

Block first_block;

// Files being made, and whether the handler has begun: from then on no file
// may be made, or it would be left behind (Windows runs the handler on a
// thread of its own while the others go on).
std::atomic<int> making{0};
std::atomic<bool> ending{false};

static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
static_assert(std::atomic<char*>::is_always_lock_free, "read from a signal handler");

Slot* SlotAt(int slot) {
  if (slot < 0) return nullptr;
  Block* block = &first_block;
  for (int b = slot / kBlockSlots; b > 0 && block != nullptr; --b) block = block->next.load();
  return block == nullptr ? nullptr : &block->slots[slot % kBlockSlots];
}

// A free slot with room for a path of `length` bytes, now kClaimed, and its number; a
// new block when none has. Nothing when no memory is left.
Slot* ClaimSlot(std::size_t length, int& number) {
  Block* block = &first_block;
  for (int b = 0;; ++b) {
    for (int i = 0; i < kBlockSlots; ++i) {
      Slot& slot = block->slots[i];
      int expected = kFree;
      if (!slot.state.compare_exchange_strong(expected, kClaimed)) continue;
      if (slot.capacity == 0) {
        const std::size_t room = (length / kPathRoom + 1) * kPathRoom;
        char* path = new (std::nothrow) char[room];
        if (path == nullptr) {
          slot.state.store(kFree);
          return nullptr;
        }
        slot.path.store(path);
        slot.capacity = room;
      }
      if (slot.capacity > length) {
        number = b * kBlockSlots + i;
        return &slot;
      }
      slot.state.store(kFree);  // too small for this path: another slot takes it
    }
    Block* next = block->next.load();
    if (next == nullptr) {
      Block* fresh = new (std::nothrow) Block;
      if (fresh == nullptr) return nullptr;
      // Another thread may have added one meanwhile: then that one is used.
      if (block->next.compare_exchange_strong(next, fresh)) {
        next = fresh;
      } else {
        delete fresh;
      }
    }
    block = next;
  }
}

#ifdef _WIN32

// Windows runs the handler on a thread of its own while the others go on, so it may do
// what any code does; a file still open elsewhere in the process goes when it is closed,
// at the exit that follows, as Kestrin opens its files sharing their removal.
void RemoveFile(const char* path) { ::DeleteFileW(win32::WidePath(path).c_str()); }

// A thread that would make a file once the handler has begun waits for the end of the
// process instead, which follows the handler.
[[noreturn]] void WaitForTheEnd() {
  for (;;) ::Sleep(INFINITE);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // A password being typed left the console without echo.
      RestoreTerminalEcho();
      ending.store(true);
      // A file being made now is made in a moment: it goes too.
      while (making.load() != 0) ::Sleep(1);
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

// The handler runs on the thread it interrupts and ends the process: nothing is made
// after it.
[[noreturn]] void WaitForTheEnd() {
  for (;;) ::pause();
}

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

void OnInterrupt(int signal_number) {
  // A password being typed left the terminal without echo.
  RestoreTerminalEcho();
  ending.store(true);
  RemoveTemporaryFiles();
  // The handler was reset on entry: the signal, delivered again once the
  // handler returns, ends the process with the status a shell expects.
  ::raise(signal_number);
}

#endif

}  // namespace

int RememberTemporaryFile(const char* path) {
  making.fetch_add(1);
  if (ending.load()) {
    making.fetch_sub(1);
    WaitForTheEnd();
  }
  const std::size_t length = std::strlen(path);
  int number = -1;
  Slot* slot = ClaimSlot(length, number);
  if (slot == nullptr) {
    making.fetch_sub(1);
    return -1;
  }
  std::memcpy(slot->path.load(), path, length + 1);
  slot->state.store(kMaking);
  return number;
}

void TemporaryFileMade(int slot) {
  Slot* made = SlotAt(slot);
  if (made == nullptr) return;
  int expected = kMaking;
  if (!made->state.compare_exchange_strong(expected, kReady)) return;
  making.fetch_sub(1);
  // The handler began while the file was made, and may have removed the others already.
  if (ending.load()) {
    RemoveFile(made->path.load());
    WaitForTheEnd();
  }
}

void ForgetTemporaryFile(int slot) {
  Slot* forgotten = SlotAt(slot);
  if (forgotten == nullptr) return;
  if (forgotten->state.exchange(kClaimed) == kMaking) making.fetch_sub(1);
  forgotten->state.store(kFree);
}

void RemoveTemporaryFiles() {
  for (Block* block = &first_block; block != nullptr; block = block->next.load()) {
    for (Slot& slot : block->slots) {
      const int state = slot.state.load();
      if (state == kMaking || state == kReady) RemoveFile(slot.path.load());
    }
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
