#include "common/output/folder_sweep.h"

#include <algorithm>
#include <vector>

#include "common/output/commit_journal.h"
#include "common/output/folder_lock.h"
#include "common/output/stale_temporaries.h"
#include "common/system/folder_entries.h"
#include "common/system/path_parts.h"
#include "common/system/processes.h"

namespace kestrin {

void SweepFolder(const std::string& folder, const FileSystem& fs) {
  const std::vector<std::string> entries = FolderEntries(FolderPath(folder));
  const bool unfinished = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
    return LeftByEndedProcess(CommitOwner(entry));
  });
  if (unfinished) {
    // An undo puts earlier outputs back: never while another run commits there.
    const FolderLock lock(folder);
    UndoUnfinishedCommits(folder, fs);
  }
  // Those a journal named are gone with its undo; the rest were never in a commit.
  RemoveStaleTemporaries(folder, entries, fs);
}

}  // namespace kestrin
