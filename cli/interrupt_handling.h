#pragma once

namespace kestrin {

// Ctrl-C, a closed terminal or a kill removes the run's temporary output
// files, and gives the terminal its echo back if a password was being typed,
// before the process ends the way the signal would have ended it.
void RemoveTemporariesOnInterrupt();

}  // namespace kestrin
