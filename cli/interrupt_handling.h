#pragma once

namespace kestrin {

// Ctrl-C, a closed terminal or a kill removes the run's temporary output
// files before the process ends the way the signal would have ended it.
void RemoveTemporariesOnInterrupt();

}  // namespace kestrin
