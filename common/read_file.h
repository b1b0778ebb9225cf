#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "common/failure.h"
#include "common/file_system.h"

namespace kestrin {

// Files larger than this are refused rather than read: a payee list of the
// service's 100,000 rows, or the results the service sends back for it, is a
// few megabytes.
inline constexpr std::uint64_t kMaxInputBytes = std::uint64_t{1} << 30;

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

// The whole content of a regular file, or why it could not be read.
std::variant<std::string, Failure> ReadWholeFile(const std::string& path,
                                                 const FileSystem& fs = RealFileSystem(),
                                                 std::uint64_t max_bytes = kMaxInputBytes);

}  // namespace kestrin
