#include "common/stale_temporaries.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <memory>
#include <random>

#include "common/path_parts.h"

namespace kestrin {
namespace {

// The process id in ".<name>.kestrin-<pid>-…", or 0 when the entry is not a
// temporary of `name`.
pid_t OwnerOf(std::string_view entry, std::string_view name) {
  if (entry.size() <= 1 + name.size() + kTemporaryMarker.size() || entry[0] != '.') return 0;
  entry.remove_prefix(1);
  if (!entry.starts_with(name)) return 0;
  entry.remove_prefix(name.size());
  if (!entry.starts_with(kTemporaryMarker)) return 0;
  entry.remove_prefix(kTemporaryMarker.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
  if (error != std::errc() || end == entry.data() + entry.size() || *end != '-') return 0;
  return pid > 0 ? pid : 0;
}

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return FolderOf(target) + "." + NameOf(target) + std::string(kTemporaryMarker) +
         std::to_string(::getpid()) + "-" + std::to_string(seed % 100000) + "-" +
         std::to_string(counter++);
}

int RemoveStaleTemporaries(const std::string& target, const FileSystem& fs) {
  const auto slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view(target)
                                    : std::string_view(target).substr(slash + 1);

  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                ::closedir);
  if (!dir) return 0;  // the creation that follows names the problem
  int removed = 0;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir.get())) {
    const pid_t owner = OwnerOf(entry->d_name, name);
    if (owner == 0 || owner == self || !ProcessIsGone(owner)) continue;
    if (fs.Unlink((folder + entry->d_name).c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace kestrin
