#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/system/file_system.h"

namespace kestrin::testing {

// The real file system, keeping count of how often each file is opened and
// which of its bytes are read, to show that a list is opened once and none
// of its bytes read twice.
class CountingFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override;
  ssize_t Read(int fd, void* buffer, std::size_t size) const override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) const override;
  int Close(int fd) const override;

  // How often `path` was opened.
  int Opens(const std::string& path) const;
  // How many bytes of `path` were read, counting each time a byte was read.
  std::uint64_t BytesRead(const std::string& path) const;
  // The bytes of `path` read more than once, in order; none when none was.
  std::vector<std::uint64_t> ReadTwice(const std::string& path) const;

 private:
  void Note(int fd, std::uint64_t offset, std::size_t count) const;

  mutable std::mutex mutex_;
  mutable std::map<std::string, int> opens_;
  mutable std::map<int, std::string> open_files_;
  mutable std::map<int, std::uint64_t> positions_;  // of plain reads
  // For each file, how often each byte was read.
  mutable std::map<std::string, std::vector<int>> reads_;
};

}  // namespace kestrin::testing
