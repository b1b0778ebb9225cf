/*
 * Opens a path and checks the opened descriptor's status, not the name's; each refusal after the
 * open closes the descriptor, so the caller owns one only on success.
 */
#include "common/input/read_file.h"

#include <cerrno>

#include "common/text/text.h"

namespace kestrin {

std::variant<OpenedFile, Failure> OpenRegularFile(const std::string& path, const FileSystem& fs,
                                                  std::uint64_t max_bytes) {
  const int fd = fs.Open(path.c_str(), O_RDONLY | kOpenNoWait, 0);
  if (fd < 0) return FileFailure("read", path, errno);

  const auto status = StatusOf(fd);
  if (!status) {
    const int error = errno;
    fs.Close(fd);
    return FileFailure("read", path, error);
  }
  // Tested before the check for a regular file, so that a folder gets its own reason, EISDIR.
  if (status->folder) {
    fs.Close(fd);
    return FileFailure("read", path, EISDIR);
  }
  if (!status->regular) {
    fs.Close(fd);
    return FileFailure("read", path, "not a regular file");
  }
  if (status->size > max_bytes) {
    fs.Close(fd);
    return FileFailure("read", path, "file too large (over " + ByteSize(max_bytes) + ")");
  }
  return OpenedFile{fd, status->size};
}

}  // namespace kestrin
