#pragma once

namespace kestrin {

// Temporary files a signal handler must remove before the process dies. The
// paths are copied in advance, so that the handler only calls unlink.
// Returns the slot to forget the path by, or -1 when every slot is taken
// (the file is then left for the next run's sweep).
int RememberTemporaryFile(const char* path);
void ForgetTemporaryFile(int slot);

// Async-signal-safe: unlinks every remembered path.
void RemoveTemporaryFiles();

// Ctrl-C, a closed terminal or console window, or a kill removes the run's
// temporary output files, and gives the terminal its echo back if a password
// was being typed, before the process ends the way it would have ended.
// For command-line programs; a window has its own ways to end.
void RemoveTemporariesOnInterrupt();

}  // namespace kestrin
