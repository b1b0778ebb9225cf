/*
 * Puts the maker's process number into each temporary's name and reads it back to tell leftovers
 * from files still being written. A sweep lists a folder, asks TemporaryOwner about each name and
 * unlinks those whose process has ended. TemporaryName and TemporaryOwner must keep to one form,
 * or leftovers are no longer recognised.
 */
#include "common/output/stale_temporaries.h"

#include <atomic>
#include <charconv>
#include <random>

#include "common/system/folder_entries.h"
#include "common/system/path_parts.h"

namespace kestrin {
namespace {

// Whether `text` is a decimal number and nothing else.
bool IsNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  // Drawn once per process, so a later process with the same number is unlikely to repeat a name.
  // For out/a.csv, process 41 and seed 1234567, the first name is out/.a.csv.kestrin-41-34567-0.
  static const unsigned seed = std::random_device{}();
  return FolderOf(target) + "." + NameOf(target) + std::string(kTemporaryMarker) +
         std::to_string(CurrentProcessId()) + "-" + std::to_string(seed % 100000) + "-" +
         std::to_string(counter++);
}

ProcessId TemporaryOwner(std::string_view entry) {
  // The target's name may hold the marker too: the last one counts.
  const std::size_t marker = entry.rfind(kTemporaryMarker);
  if (marker == std::string_view::npos || marker < 2 || entry[0] != '.') return 0;
  std::string_view rest = entry.substr(marker + kTemporaryMarker.size());
  const std::size_t first = rest.find('-');
  // Without a first dash npos is passed on, since first + 1 would wrap round to 0.
  const std::size_t second = first == std::string_view::npos ? first : rest.find('-', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view pid = rest.substr(0, first);
  if (!IsNumber(pid) || !IsNumber(rest.substr(first + 1, second - first - 1)) ||
      !IsNumber(rest.substr(second + 1))) {
    return 0;
  }
  ProcessId owner = 0;
  // Digits too many for ProcessId fail here and give 0.
  const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), owner);
  return error == std::errc() && end == pid.data() + pid.size() ? owner : 0;
}

int RemoveStaleTemporaries(const std::string& folder, const FileSystem& fs) {
  // A folder that cannot be read: the creation that follows names the problem.
  return RemoveStaleTemporaries(folder, FolderEntries(FolderPath(folder)), fs);
}

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& entries,
                           const FileSystem& fs) {
  int removed = 0;
  for (const std::string& entry : entries) {
    if (!LeftByEndedProcess(TemporaryOwner(entry))) continue;
    if (fs.Unlink(JoinPath(folder, entry).c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace kestrin
