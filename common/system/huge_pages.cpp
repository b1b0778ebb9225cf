#include "common/system/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kestrin {

void PreferHugePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Small arrays, and the parts of a large one that do not fill a huge page,
  // stay as they are.
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  // The huge pages inside the array, found by offsets from its start, so the
  // pointer handed on is one into the array.
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data);
  const std::size_t skip = static_cast<std::size_t>((kHugePage - begin % kHugePage) % kHugePage);
  if (bytes <= skip) return;
  const std::size_t length = static_cast<std::size_t>((bytes - skip) & ~(kHugePage - 1));
  // Advice: a system that does not take it runs as before.
  if (length > 0)
    madvise(const_cast<char*>(static_cast<const char*>(data)) + skip, length, MADV_HUGEPAGE);
#else
  static_cast<void>(data);
  static_cast<void>(bytes);
#endif
}

}  // namespace kestrin
