#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/system/file_system.h"

namespace kestrin {

// What identifies a file as it was read, for the evidence a clerk keeps: its
// size, the SHA-256 of its bytes and when it was last changed.
struct FileDigest {
  std::uint64_t size = 0;
  std::string sha256;                        // 64 lower-case hex digits
  std::optional<std::time_t> modified = {};  // none where the system cannot tell
};

// Reads the regular file at `path` through once and hashes it (Nettle). Says
// why, naming the file, when it cannot be read.
std::variant<FileDigest, Failure> DigestFile(const std::string& path,
                                             const FileSystem& fs = RealFileSystem());

// The SHA-256 of `bytes` in lower-case hex.
std::string Sha256Hex(std::string_view bytes);

}  // namespace kestrin
