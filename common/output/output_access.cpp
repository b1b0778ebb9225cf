#include "common/output/output_access.h"

#include <fcntl.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <charconv>
#include <string_view>

namespace kestrin {
namespace {

constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kOwnerBits = 0700;
constexpr mode_t kGroupBits = 0070;
constexpr mode_t kOtherBits = 0007;
// What lets someone other than the owner read or change a file.
constexpr mode_t kOthersReadWrite = 0066;
// What a new file gets before the umask takes its share.
constexpr mode_t kNewFileBits = 0666;
}  // namespace

#ifdef _WIN32

// The folder's access control list decides (see the header): the mode is only what the
// C library would report, and nothing is applied.
mode_t CurrentUmask() { return 0; }

OutputAccess OutputAccess::For(int, const std::string&, const FileSystem&) {
  return OutputAccess(kNewFileBits, 0);
}

void OutputAccess::NarrowTo(const std::string&, const FileSystem&) {}

void OutputAccess::NarrowBy(const struct stat&) {}

int OutputAccess::ApplyTo(int, const FileSystem&) const { return 0; }

#else

namespace {

// No group: a group's bits count only for that group.
constexpr gid_t kNoGroup = static_cast<gid_t>(-1);

}  // namespace

mode_t CurrentUmask() {
  // Linux tells it in /proc/self/status since 4.7.
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    const std::string_view status(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    constexpr std::string_view kField = "\nUmask:\t";
    if (const std::size_t at = status.find(kField); at != std::string_view::npos) {
      const char* first = status.data() + at + kField.size();
      unsigned mask = 0;
      const auto [end, error] = std::from_chars(first, status.data() + status.size(), mask, 8);
      if (error == std::errc() && end != first) return static_cast<mode_t>(mask & kPermissionBits);
    }
  }
  // Elsewhere the only way is to set it and put it back.
  const mode_t mask = ::umask(077);
  ::umask(mask);
  return mask;
}

OutputAccess OutputAccess::For(int fd, const std::string& source, const FileSystem& fs) {
  struct stat status {};
  const gid_t group = fs.Fstat(fd, &status) == 0 ? status.st_gid : kNoGroup;
  OutputAccess access(kNewFileBits & ~CurrentUmask(), group);
  if (fs.Stat(source.c_str(), &status) == 0) {
    access.NarrowBy(status);
  } else {
    access.mode_ &= kOwnerBits;
  }
  return access;
}

void OutputAccess::NarrowTo(const std::string& replaced, const FileSystem& fs) {
  struct stat status {};
  if (fs.Stat(replaced.c_str(), &status) == 0) NarrowBy(status);
}

void OutputAccess::NarrowBy(const struct stat& reference) {
  const mode_t bits = reference.st_mode & kPermissionBits;
  mode_t group = bits & kGroupBits;
  // The output's group may hold people who are "others" to the reference.
  if (group_ == kNoGroup || reference.st_gid != group_) group &= (bits & kOtherBits) << 3;
  mode_ &= (bits & kOwnerBits) | group | (bits & kOtherBits);
}

int OutputAccess::ApplyTo(int fd, const FileSystem& fs) const {
  if (fs.Fchmod(fd, mode_) == 0) return 0;
  const int error = errno;
  struct stat status {};
  if (fs.Fstat(fd, &status) != 0) return error;
  const mode_t wider = status.st_mode & kOthersReadWrite & ~mode_;
  return wider == 0 ? 0 : error;
}

#endif

}  // namespace kestrin
