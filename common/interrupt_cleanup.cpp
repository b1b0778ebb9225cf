#include "common/interrupt_cleanup.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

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
    if (slot.ready.load()) ::unlink(slot.path);
  }
}

}  // namespace kestrin
