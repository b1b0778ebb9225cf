#pragma once

#include <functional>
#include <string>

#include "common/system/processes.h"

namespace kestrin::testing {

struct ChildOutcome {
  bool passed = false;
  std::string skipped;  // why the child could not set itself up, if it could not
};

// Runs `body` in a forked child, after `set_up` has changed what a process can
// only change for itself (its user, its mount table, its limits). Test
// failures inside the child are printed there and make `passed` false here.
// When `set_up` returns a reason, `body` does not run and the reason comes
// back in `skipped`. On Windows, which cannot fork, nothing runs and the
// reason says so.
ChildOutcome RunInChild(const std::function<std::string()>& set_up,
                        const std::function<void()>& body);

// Set-ups for RunInChild.
// Becomes the unprivileged user "nobody", so that file permissions apply
// (root passes them all); as any other user, changes nothing.
std::string AsUnprivilegedUser();
// Mounts a tmpfs of `bytes` on `folder` in a mount table of the child's own.
std::function<std::string()> WithSmallDisk(std::string folder, std::size_t bytes);
// Lets the child map no more than `spare` bytes beyond what it has mapped
// already (RLIMIT_AS), so that a large allocation fails. Not under the
// sanitizers, whose shadow memory needs far more address space than that.
std::function<std::string()> WithLittleMemory(std::size_t spare);

// The id of a process that has ended, with nothing left open on it.
ProcessId EndedProcessId();
// The id of a process that runs for as long as the test program does: its
// parent on Linux; on Windows a child that waits, suspended, until the end.
ProcessId RunningProcessId();

}  // namespace kestrin::testing
