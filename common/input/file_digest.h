#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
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

// The SHA-256 of bytes given piece by piece, through Nettle.
class Sha256Hasher {
 public:
  Sha256Hasher();
  ~Sha256Hasher();
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;

  void Add(std::string_view bytes);
  // The digest of the bytes added so far, in lower-case hex.
  std::string Hex() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The SHA-256 of `bytes` in lower-case hex.
std::string Sha256Hex(std::string_view bytes);

}  // namespace kestrin
