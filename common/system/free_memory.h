#pragma once

namespace kestrin {

// Hands the pages of freed heap memory back to the system: an allocator may
// keep a large free stretch in the middle of its heap, counted in the
// process's resident memory, until something else fills it. For a job that
// gives up one large structure while it builds another (glibc's
// malloc_trim; nothing elsewhere, where freed large blocks go back at once).
void GiveBackFreeMemory();

}  // namespace kestrin
