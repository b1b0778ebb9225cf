#pragma once

#include <cstddef>
#include <vector>

namespace kestrin {

// Asks the system to back the untouched memory [data, data + bytes) with
// huge pages where it can (Linux's transparent huge pages; nothing
// elsewhere): a pass over a million rows touches tens of megabytes for the
// first time, and the kernel then makes one page for every 2 MiB instead of
// one for every 4 KiB. Only whole huge pages inside the range are asked for.
void PreferHugePages(const void* data, std::size_t bytes);

// Room for `count` elements in `items`, asked to be huge pages when it is
// new: for the few large arrays a run fills once.
template <typename T>
void ReserveLarge(std::vector<T>& items, std::size_t count) {
  if (count <= items.capacity()) return;
  items.reserve(count);
  const std::size_t used = items.size() * sizeof(T);
  PreferHugePages(reinterpret_cast<const char*>(items.data()) + used,
                  items.capacity() * sizeof(T) - used);
}

}  // namespace kestrin
