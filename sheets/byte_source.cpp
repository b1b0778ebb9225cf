#include "sheets/byte_source.h"

#include <algorithm>
#include <cerrno>

#include "common/input/read_file.h"
#include "common/system/file_system.h"
#include "sheets/book.h"

namespace kestrin::sheets {

std::optional<Failure> MemoryBytes::Append(std::uint64_t offset, std::size_t length,
                                           std::string& out) const {
  if (offset < bytes_.size()) out.append(bytes_.substr(static_cast<std::size_t>(offset), length));
  return std::nullopt;
}

std::variant<std::unique_ptr<FileBytes>, Failure> FileBytes::Open(const std::string& path,
                                                                  std::uint64_t max_bytes) {
  auto opened = OpenRegularFile(path, RealFileSystem(), max_bytes);
  if (auto* failure = std::get_if<Failure>(&opened)) return ReasonAlone(*failure, path);
  const OpenedFile& file = std::get<OpenedFile>(opened);
  return std::unique_ptr<FileBytes>(new FileBytes(file.fd, file.size));
}

FileBytes::~FileBytes() { RealFileSystem().Close(fd_); }

std::optional<Failure> FileBytes::Append(std::uint64_t offset, std::size_t length,
                                         std::string& out) const {
  if (offset >= size_) return std::nullopt;
  length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
  const std::size_t from = out.size();
  out.resize(from + length);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ReadAt(fd_, out.data() + from + done, length - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out.resize(from + done);
      return Failure{ErrorText(errno)};
    }
    if (got == 0) break;  // the file shrank since it was opened
    done += static_cast<std::size_t>(got);
  }
  out.resize(from + done);
  return std::nullopt;
}

}  // namespace kestrin::sheets
