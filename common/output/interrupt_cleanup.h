#pragma once

namespace kestrin {

// Temporary files a signal handler (on Windows, a console handler) must remove
// before the process dies, as many as a run has. The paths are copied in
// advance, so that the handler only walks memory already there and unlinks.
//
// Remember a file just before making it, and once made say so with
// TemporaryFileMade; forget it once it is gone or has its final name. Returns
// the slot to do that by, or -1 when no memory was left for the path (the file
// is then left for the next run's sweep).
int RememberTemporaryFile(const char* path);
void TemporaryFileMade(int slot);
void ForgetTemporaryFile(int slot);

// Async-signal-safe: unlinks every remembered path.
void RemoveTemporaryFiles();

// Ctrl-C, a closed terminal or console window, or a kill removes the run's
// temporary output files, and gives the terminal its echo back if a password
// was being typed, before the process ends the way it would have ended.
// For command-line programs; a window has its own ways to end.
void RemoveTemporariesOnInterrupt();

}  // namespace kestrin
