/*
 * Passes calls on to the real FileSystem and books what came of them under the file's path. Open
 * ties the new descriptor to its path and starts its position at 0; Read and ReadAt turn the bytes
 * they got into per-byte counts through Note; Close unties the descriptor, while the counts stay
 * for Opens, BytesRead and ReadTwice. One mutex guards the maps and is not held during the real
 * calls.
 */
#include "support/counting_file_system.h"

namespace kestrin::testing {

int CountingFileSystem::Open(const char* path, int flags, mode_t mode) const {
  const int fd = FileSystem::Open(path, flags, mode);
  if (fd >= 0) {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++opens_[path];
    open_files_[fd] = path;
    positions_[fd] = 0;
  }
  return fd;
}

// The caller must hold mutex_, which is not recursive. A descriptor that Open did not book is
// passed over.
void CountingFileSystem::Note(int fd, std::uint64_t offset, std::size_t count) const {
  const auto file = open_files_.find(fd);
  if (file == open_files_.end()) return;
  auto& counts = reads_[file->second];
  // Three bytes read at offset 4 make the list at least 7 long; bytes never read keep the count 0.
  if (counts.size() < offset + count) counts.resize(offset + count);
  for (std::uint64_t at = offset; at < offset + count; ++at) ++counts[at];
}

ssize_t CountingFileSystem::Read(int fd, void* buffer, std::size_t size) const {
  const ssize_t got = FileSystem::Read(fd, buffer, size);
  if (got > 0) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Note(fd, positions_[fd], static_cast<std::size_t>(got));
    positions_[fd] += static_cast<std::uint64_t>(got);
  }
  return got;
}

ssize_t CountingFileSystem::ReadAt(int fd, void* buffer, std::size_t size,
                                   std::uint64_t offset) const {
  const ssize_t got = FileSystem::ReadAt(fd, buffer, size, offset);
  if (got > 0) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Leaves positions_ alone, so the next Read is still counted from where the last Read ended.
    Note(fd, offset, static_cast<std::size_t>(got));
  }
  return got;
}

int CountingFileSystem::Close(int fd) const {
  {
    // Untied before the real close: once closed, the number may go to another thread's Open, whose
    // new entries would then be erased here.
    const std::lock_guard<std::mutex> lock(mutex_);
    open_files_.erase(fd);
    positions_.erase(fd);
  }
  return FileSystem::Close(fd);
}

int CountingFileSystem::Opens(const std::string& path) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = opens_.find(path);
  return found == opens_.end() ? 0 : found->second;
}

std::uint64_t CountingFileSystem::BytesRead(const std::string& path) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::uint64_t total = 0;
  const auto found = reads_.find(path);
  if (found == reads_.end()) return 0;
  for (const int count : found->second) total += static_cast<std::uint64_t>(count);
  return total;
}

std::vector<std::uint64_t> CountingFileSystem::ReadTwice(const std::string& path) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::uint64_t> twice;
  const auto found = reads_.find(path);
  if (found == reads_.end()) return twice;
  for (std::uint64_t at = 0; at < found->second.size(); ++at) {
    if (found->second[at] > 1) twice.push_back(at);
  }
  return twice;
}

}  // namespace kestrin::testing
