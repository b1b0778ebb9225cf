#pragma once

#include <cstdio>
#include <string>

#include "common/system/file_system.h"

namespace kestrin {

// Opens a scratch file for a library that keeps temporaries of its own (the
// spreadsheet library's rows and parts of a workbook), in the folder of
// `target`: for reading and writing, its owner's alone (kTemporaryMode), gone
// once closed. Where the file system allows unnamed files it never has a
// name, so a process killed while it is open leaves nothing; elsewhere it has
// a temporary's hidden name of `target` (stale_temporaries.h) for the instant
// before it is unlinked, which the next run's sweep removes if a kill came in
// between. nullptr, with errno set, when it cannot be made.
std::FILE* OpenScratchFile(const std::string& target, const FileSystem& fs = RealFileSystem());

}  // namespace kestrin
