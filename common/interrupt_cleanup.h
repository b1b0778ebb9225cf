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

}  // namespace kestrin
