#pragma once

#include <cstdint>

namespace kestrin {

// A process's id, as the names of temporaries and journals carry it.
using ProcessId = std::uint32_t;

ProcessId CurrentProcessId();

// True when no process has the id `id` any more (it ended, or the machine restarted), so
// that what it left can go; false while it runs, and when that cannot be told.
bool ProcessIsGone(ProcessId id);

// Whether what a name says process `owner` made (0: no process) was left by another
// process that is gone, and may be removed; never what this process or a running one made.
bool LeftByEndedProcess(ProcessId owner);

}  // namespace kestrin
