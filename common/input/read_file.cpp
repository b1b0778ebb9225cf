#include "common/input/read_file.h"

#include <algorithm>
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

std::variant<std::string, Failure> ReadWholeFile(const std::string& path, const FileSystem& fs,
                                                 std::uint64_t max_bytes) {
  auto opened = OpenRegularFile(path, fs, max_bytes);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  const int fd = std::get<OpenedFile>(opened).fd;
  const std::uint64_t size = std::get<OpenedFile>(opened).size;

  // One spare byte, so the read that finds the end needs no room that is not
  // there yet: growing the string then would copy the whole file once more.
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(std::min(size + 1, max_bytes)));
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // The file may have grown since fstat; keep reading, within the bound.
      if (bytes.size() >= max_bytes) break;
      bytes.resize(bytes.size() + 65536);
    }
    const ssize_t got = fs.Read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      fs.Close(fd);
      return FileFailure("read", path, error);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  fs.Close(fd);
  bytes.resize(filled);
  return bytes;
}

}  // namespace kestrin
