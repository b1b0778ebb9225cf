/*
 * Names temporary outputs so that their maker can be told later, and deletes those whose maker is
 * gone. TemporaryName puts the current process id after the marker, and RemoveStaleTemporaries
 * reads it back through OwnerOf from the entries of the target's folder. Both sides must keep to
 * the same form, or leftovers go unrecognised.
 */
#include "common/stale_temporaries.h"

#include <atomic>
#include <charconv>
#include <random>

#include "common/folder_entries.h"
#include "common/path_parts.h"
#include "common/processes.h"

namespace kestrin {
namespace {

// The process id in ".<name>.kestrin-<pid>-…", or 0 when the entry is not a
// temporary of `name`.
ProcessId OwnerOf(std::string_view entry, std::string_view name) {
  if (entry.size() <= 1 + name.size() + kTemporaryMarker.size() || entry[0] != '.') return 0;
  entry.remove_prefix(1);
  if (!entry.starts_with(name)) return 0;
  entry.remove_prefix(name.size());
  if (!entry.starts_with(kTemporaryMarker)) return 0;
  entry.remove_prefix(kTemporaryMarker.size());
  ProcessId pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
  // An id that overflows, is missing or has no "-" straight after it means no temporary: "412-7-0"
  // gives 412, "412x-7" gives 0.
  if (error != std::errc() || end == entry.data() + entry.size() || *end != '-') return 0;
  return pid;
}

}  // namespace

std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  // Drawn once per process, so within one process only the counter keeps names apart.
  static const unsigned seed = std::random_device{}();
  return FolderOf(target) + "." + NameOf(target) + std::string(kTemporaryMarker) +
         std::to_string(CurrentProcessId()) + "-" + std::to_string(seed % 100000) + "-" +
         std::to_string(counter++);
}

int RemoveStaleTemporaries(const std::string& target, const FileSystem& fs) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  // A folder that cannot be read: the creation that follows names the problem.
  int removed = 0;
  const ProcessId self = CurrentProcessId();
  for (const std::string& entry : FolderEntries(folder.empty() ? "." : folder)) {
    const ProcessId owner = OwnerOf(entry, name);
    if (owner == 0 || owner == self || !ProcessIsGone(owner)) continue;
    if (fs.Unlink((folder + entry).c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace kestrin
