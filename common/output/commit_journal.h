#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/system/file_system.h"
#include "common/system/processes.h"

namespace kestrin {

// A commit of several files into one folder (common/output/pending_set.h) notes in a
// hidden journal, ".kestrin-commit-<pid>-<random>-<count>", what it is about to
// change there: each earlier output it sets aside (under the journal's name with
// ".aside-<k>" after it) and each new file it puts in place (under its temporary
// name until then). While the journal exists the commit can be undone, by its
// process or, once that process is gone, by the next run in the folder.

// One line of a journal: what to undo for one name.
struct JournalEntry {
  bool aside;          // an earlier output set aside; else a new file put in place
  std::string from;    // the aside's name, or the new file's temporary name
  std::string target;  // the name it stands for in the folder
};

// A new journal name, unique within the process.
std::string NewJournalName();

// The process that made `name`, a name in a folder, when a commit made it (its journal,
// an aside, or the journal's draft); 0 for any other name.
ProcessId CommitOwner(std::string_view name);

// The name earlier output number `k` of the journal `journal` is set aside under.
std::string AsideName(const std::string& journal, std::size_t k);

// Writes the journal `journal` into `folder` (as SplitPath gives folders) under a draft
// name first, synced, so that it is whole wherever it has its name. Its name is not
// synced here: the file systems Kestrin writes to keep a folder's changes in the order
// they were made, so a crash that kept anything the journal names changing kept the
// journal too, and the commit syncs the folder once, when it is done.
std::optional<Failure> WriteJournal(const std::string& folder, const std::string& journal,
                                    const std::vector<JournalEntry>& entries, const FileSystem& fs);

// A failure of a journal: it names the folder, as the journal's hidden file means
// nothing to the user.
Failure JournalFailure(const std::string& folder, int error);

// Puts the folder back as it was before the journal's commit began: new files taken
// away, earlier outputs back under their names. Each step finds by its own outcome
// whether the commit got that far, so it is right at any point the commit stopped.
// Removes the journal once all is done; true then.
bool UndoCommit(const std::string& folder, const std::string& journal,
                const std::vector<JournalEntry>& entries, const FileSystem& fs);

// Undoes the commits in `folder` that processes no longer running left
// unfinished, and removes what finished ones left behind (their asides, their
// journals' drafts). A journal that cannot be read is left, with its asides,
// for a person to look at. Call it holding the folder's FolderLock. Returns how
// many commits were undone.
int UndoUnfinishedCommits(const std::string& folder, const FileSystem& fs = RealFileSystem());

}  // namespace kestrin
