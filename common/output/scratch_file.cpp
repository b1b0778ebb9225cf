#include "common/output/scratch_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "common/output/output_access.h"
#include "common/output/stale_temporaries.h"
#include "common/system/path_parts.h"

namespace kestrin {
namespace {

// A named scratch file, unlinked as soon as it is open; -1 with errno set.
int OpenNamedScratch(const std::string& target, const FileSystem& fs) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = TemporaryName(target);
    const int fd = fs.Open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, kTemporaryMode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    if (fs.Unlink(name.c_str()) != 0) {
      const int error = errno;
      fs.Close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::FILE* OpenScratchFile(const std::string& target, const FileSystem& fs) {
  int fd = -1;
  if constexpr (kOpenUnnamed != 0) {
    const std::string folder = FolderOf(target);
    fd = fs.Open(folder.empty() ? "." : folder.c_str(), kOpenUnnamed | O_RDWR, kTemporaryMode);
    // File systems without unnamed files (FAT, network shares, older kernels).
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return nullptr;
  }
  if (fd < 0) {
    // Windows, where a file open sharing its removal may be unlinked and goes when closed.
    fd = OpenNamedScratch(target, fs);
    if (fd < 0) return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) {
    const int error = errno;
    fs.Close(fd);
    errno = error;
  }
  return file;
}

}  // namespace kestrin
