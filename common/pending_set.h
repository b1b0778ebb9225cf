#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/file_system.h"
#include "common/pending_file.h"

namespace kestrin {

// Puts pending files of one folder ("" for "/") in place together, in place
// of the earlier outputs there: every file of the folder that
// `is_earlier_output` names goes, whether or not a file of the set takes its
// name, and so does any file whose name one of the set takes. Call it holding
// the folder's FolderLock.
//
// Every file is narrowed to the access of every earlier output it goes in
// place of (PendingFile::NarrowTo), synced and named first; then a journal naming the earlier
// outputs and the files is written, every earlier output is moved aside,
// every file renamed into place, and the journal removed, which makes the
// commit final. So the folder never holds outputs of two runs at once. A
// failure puts every earlier output back and takes away what was put in
// place; a process that dies midway leaves its journal, which the next
// commit in the folder undoes first (UndoUnfinishedCommits). Once undone, a
// crash leaves the earlier set whole, and a crash after the journal is gone
// the new one.
std::optional<Failure> CommitPendingSet(
    const std::string& folder, const std::vector<PendingFile*>& files,
    const std::function<bool(std::string_view)>& is_earlier_output,
    const FileSystem& fs = RealFileSystem());

// Undoes the commits in `folder` that processes no longer running left
// unfinished, and removes what finished ones left behind. Returns how many
// commits were undone.
int UndoUnfinishedCommits(const std::string& folder, const FileSystem& fs = RealFileSystem());

}  // namespace kestrin
