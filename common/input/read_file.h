#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "common/failure.h"
#include "common/input/input_limits.h"
#include "common/system/file_system.h"

namespace kestrin {

// A descriptor open for reading on a regular file, with its size at opening.
struct OpenedFile {
  int fd;
  std::uint64_t size;
};

// Opens `path` for reading, refusing folders, FIFOs, other non-regular files
// and files over `max_bytes`; the caller closes the descriptor through `fs`.
std::variant<OpenedFile, Failure> OpenRegularFile(const std::string& path,
                                                  const FileSystem& fs = RealFileSystem(),
                                                  std::uint64_t max_bytes = kMaxInputBytes);

}  // namespace kestrin
