#include "cli/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace kestrin {

void PreferHugePages() {
  constexpr std::size_t kPad = std::size_t{64} << 20;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  // Keep large blocks on the heap too, and grow it in big steps, so that one
  // advice covers nearly everything the run allocates.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, static_cast<int>(kPad));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kPad));
  // A block larger than what is left of the heap makes it grow by the pad now.
  void* probe = std::malloc(std::size_t{1} << 20);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const auto first = (reinterpret_cast<std::uintptr_t>(probe) + kHugePage - 1) & ~(kHugePage - 1);
  std::free(probe);
  if (top > first) madvise(reinterpret_cast<void*>(first), top - first, MADV_HUGEPAGE);
}

}  // namespace kestrin
