#pragma once

#include <string>

#include "common/system/file_system.h"

namespace kestrin {

// Puts right what runs that are no longer going left in `folder` (as SplitPath
// gives folders): their unfinished commits undone, under the folder's
// FolderLock (taken here: never call it holding it), and every temporary,
// journal and aside of theirs removed, whatever output it was for. Nothing of a
// running process is touched. Every run does this before it writes into a
// folder, so what a kill or a power cut left goes with the next run there.
void SweepFolder(const std::string& folder, const FileSystem& fs = RealFileSystem());

}  // namespace kestrin
