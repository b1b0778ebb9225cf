#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/output/pending_file.h"
#include "common/system/file_system.h"

namespace kestrin {

// Puts pending files of one folder ("" for "/") in place together, in place
// of the earlier outputs there: every file of the folder that
// `is_earlier_output` names goes, whether or not a file of the set takes its
// name, and so does any file whose name one of the set takes. Call it holding
// the folder's FolderLock.
//
// An earlier output, or a name of the set, that is a folder is refused
// before anything moves (kFolderInTheWay). Every file is narrowed to the
// access of every earlier output it goes in place of (PendingFile::NarrowTo)
// and synced; then a journal naming the earlier outputs and the files is
// written (common/output/commit_journal.h), before any file of the set has a name
// where files can be unnamed; then every file is named, every earlier output
// moved aside, every file renamed into place, and the journal removed, which
// makes the commit final; last the folder is synced, once, so the new set is
// on the disk when this returns. Each file and the journal are synced once
// too. So the folder never holds outputs of two runs at once. A failure puts every earlier output
// back and takes away what was put in place; a process that dies midway leaves its journal, which
// the next run in the folder undoes first (SweepFolder, and the commit itself). Once undone, a
// crash leaves the earlier set whole, and a crash after the journal is gone the new one.
std::optional<Failure> CommitPendingSet(
    const std::string& folder, const std::vector<PendingFile*>& files,
    const std::function<bool(std::string_view)>& is_earlier_output,
    const FileSystem& fs = RealFileSystem());

}  // namespace kestrin
