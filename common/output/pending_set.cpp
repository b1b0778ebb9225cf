#include "common/output/pending_set.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "common/output/commit_journal.h"
#include "common/output/stale_temporaries.h"
#include "common/system/folder_entries.h"
#include "common/system/path_parts.h"

namespace kestrin {
namespace {

// An output's name that is a folder cannot be set aside for good: it would be
// moved to a hidden name and never removed.
std::optional<Failure> RefuseFolder(const std::string& path, const FileSystem& fs) {
  struct stat status {};
  if (fs.Stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  return FileFailure("write", path, kFolderInTheWay);
}

}  // namespace

std::optional<Failure> CommitPendingSet(
    const std::string& folder, const std::vector<PendingFile*>& files,
    const std::function<bool(std::string_view)>& is_earlier_output, const FileSystem& fs) {
  UndoUnfinishedCommits(folder, fs);
  RemoveStaleTemporaries(folder, fs);
  const std::string journal = NewJournalName();
  std::vector<JournalEntry> entries;
  std::set<std::string> targets;
  for (const PendingFile* file : files) targets.insert(NameOf(file->target()));
  std::vector<std::string> names = FolderEntries(FolderPath(folder));
  std::sort(names.begin(), names.end());  // the same order on every run
  for (const std::string& name : names) {
    if (!is_earlier_output(name) && !targets.contains(name)) continue;
    if (auto failure = RefuseFolder(JoinPath(folder, name), fs)) return failure;
    entries.push_back({true, AsideName(journal, entries.size()), name});
  }
  const std::size_t asides = entries.size();
  // The set replaces the earlier outputs together, so none of its files is
  // open to anyone that any of them was closed to.
  for (PendingFile* file : files) {
    for (std::size_t k = 0; k < asides; ++k) file->NarrowTo(JoinPath(folder, entries[k].target));
    if (auto failure = file->Sync()) return failure;
  }
  // The journal comes before any file of the set has its name (where files
  // can be unnamed): whatever a kill leaves from here on, the journal names.
  for (PendingFile* file : files) {
    entries.push_back({false, NameOf(file->temporary()), NameOf(file->target())});
  }
  if (auto failure = WriteJournal(folder, journal, entries, fs)) return failure;

  const auto undone = [&](Failure failure) {
    UndoCommit(folder, journal, entries, fs);
    return failure;
  };
  for (PendingFile* file : files) {
    if (auto failure = file->SyncAndName()) return undone(*failure);
  }
  for (std::size_t k = 0; k < asides; ++k) {
    const std::string target = JoinPath(folder, entries[k].target);
    if (fs.Rename(target.c_str(), JoinPath(folder, entries[k].from).c_str()) != 0) {
      return undone(FileFailure("write", target, errno));
    }
  }
  for (PendingFile* file : files) {
    if (auto failure = file->PutInPlace()) return undone(*failure);
  }
  // The commit is final once its journal is gone.
  if (fs.Unlink(JoinPath(folder, journal).c_str()) != 0) {
    return undone(JournalFailure(folder, errno));
  }
  for (std::size_t k = 0; k < asides; ++k) fs.Unlink(JoinPath(folder, entries[k].from).c_str());
  // Once, for every name the commit made, moved and removed.
  SyncFolder(folder, fs);
  return std::nullopt;
}

}  // namespace kestrin
