#include "common/output/commit_journal.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <random>
#include <set>

#include "common/system/folder_entries.h"
#include "common/system/path_parts.h"
#include "common/system/processes.h"

namespace kestrin {
namespace {

// What a dead process left is found by these names.
constexpr std::string_view kJournalPrefix = ".kestrin-commit-";
constexpr std::string_view kAsideMarker = ".aside-";
constexpr std::string_view kJournalHeader = "kestrin commit\n";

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

// Whether a removal or rename failed only because there was nothing there: the
// commit never got that far, or the step was done already. Windows says a path
// whose folder is gone is not found rather than the file.
bool NothingThere(int error) { return error == ENOENT || error == ENOTDIR; }

bool IsJournalName(std::string_view name) {
  return name.starts_with(kJournalPrefix) && name.find(kAsideMarker) == std::string_view::npos &&
         name.find(".kestrin-", kJournalPrefix.size()) == std::string_view::npos;
}

}  // namespace

std::string NewJournalName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return std::string(kJournalPrefix) + std::to_string(CurrentProcessId()) + "-" +
         std::to_string(seed % 100000) + "-" + std::to_string(counter++);
}

ProcessId CommitOwner(std::string_view name) {
  // A journal's draft has one more "." in front.
  while (name.starts_with("..")) name.remove_prefix(1);
  if (!name.starts_with(kJournalPrefix)) return 0;
  name.remove_prefix(kJournalPrefix.size());
  ProcessId pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end == name.data() + name.size() || *end != '-') return 0;
  return pid;
}

std::string AsideName(const std::string& journal, std::size_t k) {
  return journal + std::string(kAsideMarker) + std::to_string(k);
}

Failure JournalFailure(const std::string& folder, int error) {
  return FileFailure("write into", FolderPath(folder), error);
}

std::optional<Failure> WriteJournal(const std::string& folder, const std::string& journal,
                                    const std::vector<JournalEntry>& entries,
                                    const FileSystem& fs) {
  const std::string text = JournalText(entries);
  std::string_view rest = text;
  const std::string draft = JoinPath(folder, "." + journal);
  const int fd = fs.Open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return JournalFailure(folder, errno);
  const auto fail = [&](int error) {
    fs.Close(fd);
    fs.Unlink(draft.c_str());
    return JournalFailure(folder, error);
  };
  while (!rest.empty()) {
    const ssize_t written = fs.Write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(written < 0 ? errno : ENOSPC);
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  if (fs.Fsync(fd) != 0) return fail(errno);
  if (fs.Close(fd) != 0) {
    const int error = errno;
    fs.Unlink(draft.c_str());
    return JournalFailure(folder, error);
  }
  if (fs.Rename(draft.c_str(), JoinPath(folder, journal).c_str()) != 0) {
    const int error = errno;
    fs.Unlink(draft.c_str());
    return JournalFailure(folder, error);
  }
  return std::nullopt;
}

bool UndoCommit(const std::string& folder, const std::string& journal,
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
    if (!NothingThere(errno)) {
      done = false;
      continue;
    }
    // Put in place, or never named (the journal comes first), or swept away unplaced:
    // whatever has the name is the commit's or nothing. A name that held an earlier
    // output gets it back below instead.
    if (set_aside.contains(entry.target)) continue;
    if (fs.Unlink(JoinPath(folder, entry.target).c_str()) != 0 && !NothingThere(errno)) {
      done = false;
    }
  }
  for (const JournalEntry& entry : entries) {
    if (!entry.aside) continue;
    // No aside: the output was never moved, and is where it was.
    const std::string aside = JoinPath(folder, entry.from);
    if (fs.Rename(aside.c_str(), JoinPath(folder, entry.target).c_str()) != 0 &&
        !NothingThere(errno)) {
      done = false;
    }
  }
  if (done) fs.Unlink(JoinPath(folder, journal).c_str());
  return done;
}

int UndoUnfinishedCommits(const std::string& folder, const FileSystem& fs) {
  int undone = 0;
  std::set<std::string> kept;  // journals not undone: their asides stay too
  std::vector<std::string> leftovers;
  for (const std::string& name : FolderEntries(FolderPath(folder))) {
    if (!LeftByEndedProcess(CommitOwner(name))) continue;
    if (!IsJournalName(name)) {
      leftovers.push_back(name);
      continue;
    }
    const auto text = ReadSmallFile(JoinPath(folder, name), fs);
    const auto journal = text ? ParseJournal(*text) : std::nullopt;
    if (journal && UndoCommit(folder, name, *journal, fs)) {
      ++undone;
    } else {
      kept.insert(name);
    }
  }
  // Asides of commits that finished, or were undone just now, and journals'
  // drafts.
  for (const std::string& name : leftovers) {
    const std::size_t aside = name.find(kAsideMarker);
    if (aside != std::string::npos && kept.contains(name.substr(0, aside))) continue;
    fs.Unlink(JoinPath(folder, name).c_str());
  }
  return undone;
}

}  // namespace kestrin
