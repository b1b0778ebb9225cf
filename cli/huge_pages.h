#pragma once

namespace kestrin {

// Lets the heap grow in 2 MiB pages where the kernel allows it on request:
// a 100,000-row run touches some 30 MB, and taking it 4 KiB at a time costs
// more in page faults than the passes cost in work.
void PreferHugePages();

}  // namespace kestrin
