#include "common/pending_set.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <random>
#include <set>
#include <utility>

#include "common/folder_entries.h"
#include "common/path_parts.h"
#include "common/processes.h"

namespace kestrin {
namespace {

// A commit's journal is ".kestrin-commit-<pid>-<random>-<count>", and the
// earlier outputs it sets aside are that name with ".aside-<k>" after it,
// so that what a dead process left is found by its name.
constexpr std::string_view kJournalPrefix = ".kestrin-commit-";
constexpr std::string_view kAsideMarker = ".aside-";
constexpr std::string_view kJournalHeader = "kestrin commit\n";

std::string JournalName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return std::string(kJournalPrefix) + std::to_string(CurrentProcessId()) + "-" +
         std::to_string(seed % 100000) + "-" + std::to_string(counter++);
}

std::vector<std::string> EntriesOf(const std::string& folder) {
  return FolderEntries(FolderPath(folder));
}

// One line of a journal: what to undo for one name.
struct JournalEntry {
  bool aside;          // an earlier output set aside; else a new file put in place
  std::string from;    // the aside's name, or the new file's temporary name
  std::string target;  // the name it stands for in the folder
};

std::string JournalText(const std::vector<JournalEntry>& entries) {
  std::string text(kJournalHeader);
  for (const JournalEntry& entry : entries) {
    text += (entry.aside ? "aside\t" : "place\t") + entry.from + "\t" + entry.target + "\n";
  }
  return text;
}

// The entries of a journal's text; nothing when it is not one.
std::optional<std::vector<JournalEntry>> ParseJournal(std::string_view text) {
  if (!text.starts_with(kJournalHeader)) return std::nullopt;
  text.remove_prefix(kJournalHeader.size());
  std::vector<JournalEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view kind = line.substr(0, first);
    if (kind != "aside" && kind != "place") return std::nullopt;
    entries.push_back({kind == "aside", std::string(line.substr(first + 1, second - first - 1)),
                       std::string(line.substr(second + 1))});
  }
  return entries;
}

std::optional<std::string> ReadSmallFile(const std::string& path, const FileSystem& fs) {
  const int fd = fs.Open(path.c_str(), O_RDONLY, 0);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = fs.Read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  fs.Close(fd);
  return text;
}

// Puts the folder back as it was before the journal's commit began: new
// files taken away, earlier outputs back under their names. Each step finds
// by its own outcome whether the commit got that far, so it is right at any
// point the commit stopped. Removes the journal once all is done; true then.
bool Undo(const std::string& folder, const std::string& journal,
          const std::vector<JournalEntry>& entries, const FileSystem& fs) {
  std::set<std::string> set_aside;
  for (const JournalEntry& entry : entries) {
    if (entry.aside) set_aside.insert(entry.target);
  }
  bool done = true;
  for (const JournalEntry& entry : entries) {
    if (entry.aside) continue;
    // The temporary is still there: the file was never put in place.
    if (fs.Unlink(JoinPath(folder, entry.from).c_str()) == 0) continue;
    if (errno != ENOENT) {
      done = false;
      continue;
    }
    // Put in place (or swept away unplaced, leaving nothing to remove). A
    // name that held an earlier output gets it back below instead.
    if (set_aside.contains(entry.target)) continue;
    if (fs.Unlink(JoinPath(folder, entry.target).c_str()) != 0 && errno != ENOENT) done = false;
  }
  for (const JournalEntry& entry : entries) {
    if (!entry.aside) continue;
    // No aside: the output was never moved, and is where it was.
    const std::string aside = JoinPath(folder, entry.from);
    if (fs.Rename(aside.c_str(), JoinPath(folder, entry.target).c_str()) != 0 && errno != ENOENT) {
      done = false;
    }
  }
  if (done) fs.Unlink(JoinPath(folder, journal).c_str());
  return done;
}

// The process id in a name a commit made (its journal, an aside, or the
// journal's own pending file, which has one more "." in front); 0 for any
// other name.
ProcessId CommitOwner(std::string_view name) {
  while (name.starts_with("..")) name.remove_prefix(1);
  if (!name.starts_with(kJournalPrefix)) return 0;
  name.remove_prefix(kJournalPrefix.size());
  ProcessId pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end == name.data() + name.size() || *end != '-') return 0;
  return pid;
}

bool IsJournalName(std::string_view name) {
  return name.starts_with(kJournalPrefix) && name.find(kAsideMarker) == std::string_view::npos &&
         name.find(".kestrin-", kJournalPrefix.size()) == std::string_view::npos;
}

// Syncs the folder, so that the journal is on the disk before any output is
// moved; a file system that cannot sync folders is left to its own order.
void SyncFolder(const std::string& folder, const FileSystem& fs) {
  const int fd = fs.Open(FolderPath(folder).c_str(), O_RDONLY | kOpenFolder, 0);
  if (fd < 0) return;
  fs.Fsync(fd);
  fs.Close(fd);
}

// Failures of the journal name the folder: its hidden file means nothing to
// the user.
Failure FolderFailure(const std::string& folder, int error) {
  return FileFailure("write into", FolderPath(folder), error);
}

// The journal is written under a draft name (one more "." in front) and
// renamed: it is whole wherever it has its name.
std::optional<Failure> WriteJournal(const std::string& folder, const std::string& journal,
                                    std::string_view text, const FileSystem& fs) {
  const std::string draft = JoinPath(folder, "." + journal);
  const int fd = fs.Open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return FolderFailure(folder, errno);
  const auto fail = [&](int error) {
    fs.Close(fd);
    fs.Unlink(draft.c_str());
    return FolderFailure(folder, error);
  };
  while (!text.empty()) {
    const ssize_t written = fs.Write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(written < 0 ? errno : ENOSPC);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  if (fs.Fsync(fd) != 0) return fail(errno);
  if (fs.Close(fd) != 0) {
    const int error = errno;
    fs.Unlink(draft.c_str());
    return FolderFailure(folder, error);
  }
  if (fs.Rename(draft.c_str(), JoinPath(folder, journal).c_str()) != 0) {
    const int error = errno;
    fs.Unlink(draft.c_str());
    return FolderFailure(folder, error);
  }
  return std::nullopt;
}

}  // namespace

int UndoUnfinishedCommits(const std::string& folder, const FileSystem& fs) {
  int undone = 0;
  std::set<std::string> kept;  // journals not undone: their asides stay too
  std::vector<std::string> leftovers;
  for (const std::string& name : EntriesOf(folder)) {
    const ProcessId owner = CommitOwner(name);
    if (owner == 0 || owner == CurrentProcessId() || !ProcessIsGone(owner)) continue;
    if (!IsJournalName(name)) {
      leftovers.push_back(name);
      continue;
    }
    const auto text = ReadSmallFile(JoinPath(folder, name), fs);
    const auto journal = text ? ParseJournal(*text) : std::nullopt;
    if (journal && Undo(folder, name, *journal, fs)) {
      ++undone;
    } else {
      kept.insert(name);
    }
  }
  // Asides of commits that finished, or were undone just now, and journals'
  // own pending files.
  for (const std::string& name : leftovers) {
    const std::size_t aside = name.find(kAsideMarker);
    if (aside != std::string::npos && kept.contains(name.substr(0, aside))) continue;
    fs.Unlink(JoinPath(folder, name).c_str());
  }
  return undone;
}

std::optional<Failure> CommitPendingSet(
    const std::string& folder, const std::vector<PendingFile*>& files,
    const std::function<bool(std::string_view)>& is_earlier_output, const FileSystem& fs) {
  UndoUnfinishedCommits(folder, fs);
  const std::string journal = JournalName();
  std::vector<JournalEntry> entries;
  std::set<std::string> targets;
  for (const PendingFile* file : files) targets.insert(NameOf(file->target()));
  std::vector<std::string> names = EntriesOf(folder);
  std::sort(names.begin(), names.end());  // the same order on every run
  for (const std::string& name : names) {
    if (!is_earlier_output(name) && !targets.contains(name)) continue;
    const std::string aside = journal + std::string(kAsideMarker) + std::to_string(entries.size());
    entries.push_back({true, aside, name});
  }
  const std::size_t asides = entries.size();
  // The set replaces the earlier outputs together, so none of its files is
  // open to anyone that any of them was closed to.
  for (PendingFile* file : files) {
    for (std::size_t k = 0; k < asides; ++k) file->NarrowTo(JoinPath(folder, entries[k].target));
    if (auto failure = file->SyncAndName()) return failure;
  }
  for (PendingFile* file : files) {
    entries.push_back({false, NameOf(file->temporary()), NameOf(file->target())});
  }
  if (auto failure = WriteJournal(folder, journal, JournalText(entries), fs)) return failure;
  SyncFolder(folder, fs);

  const auto undone = [&](Failure failure) {
    Undo(folder, journal, entries, fs);
    return failure;
  };
  for (std::size_t k = 0; k < asides; ++k) {
    const std::string target = JoinPath(folder, entries[k].target);
    if (fs.Rename(target.c_str(), JoinPath(folder, entries[k].from).c_str()) != 0) {
      return undone(FileFailure("write", target, errno));
    }
  }
  for (PendingFile* file : files) {
    if (auto failure = file->Commit()) return undone(*failure);
  }
  // The commit is final once its journal is gone.
  if (fs.Unlink(JoinPath(folder, journal).c_str()) != 0) {
    return undone(FolderFailure(folder, errno));
  }
  for (std::size_t k = 0; k < asides; ++k) fs.Unlink(JoinPath(folder, entries[k].from).c_str());
  return std::nullopt;
}

}  // namespace kestrin
