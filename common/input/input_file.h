#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/input/byte_source.h"
#include "common/input/file_digest.h"
#include "common/system/file_system.h"

namespace kestrin {

// How much of the start of a file is kept once read: what its kind is told
// from, which its reader then reads again from memory.
inline constexpr std::size_t kHeadBytes = 8192;

// A list (or any file a job reads) opened once, through the file-system seam,
// and read from that one opening by every step that needs its bytes: telling
// its kind, reading it, hashing it. Its first kHeadBytes are kept once read,
// the whole of it once asked for (Whole), and each byte is hashed the first
// time it is read (bytes read ahead of the hash are kept until it comes to
// them), so that no step reads a byte another step has read.
class InputFile final : public ByteSource {
 public:
  // Opens `path` for reading, refusing folders, FIFOs and other files that
  // are not regular files; says why, naming the file, when it cannot.
  static std::variant<std::unique_ptr<InputFile>, Failure> Open(const std::string& path,
                                                                const FileSystem& fs);
  // Bytes in memory read as the file at `path` would be (tests, fuzzers);
  // they must outlive the object.
  static std::unique_ptr<InputFile> InMemory(std::string path, std::string_view bytes);

  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }
  std::uint64_t size() const override { return size_; }
  std::variant<std::size_t, Failure> Read(std::uint64_t offset, char* buffer,
                                          std::size_t length) const override;
  std::variant<std::string_view, Failure> Whole(std::uint64_t max_bytes) const override;
  void ReleaseWhole() const override;

  // The SHA-256 of the file's bytes, in lower-case hex: of those read so far
  // as they came, and of the rest, read now. The reason alone when they
  // cannot be read.
  std::variant<std::string, Failure> Sha256() const;

 private:
  InputFile(std::string path, const FileSystem* fs, int fd, std::uint64_t size,
            std::string_view memory);
  // Reads [offset, offset + length) from the file itself, hashing what is new.
  std::variant<std::size_t, Failure> ReadFile(std::uint64_t offset, char* buffer,
                                              std::size_t length) const;
  std::optional<Failure> ReadHead() const;
  void Keep(std::uint64_t offset, const char* bytes, std::size_t count) const;

  std::string path_;
  const FileSystem* fs_;
  int fd_;
  std::uint64_t size_;
  std::string_view memory_;  // the bytes of a file in memory; empty for one on disk
  bool in_memory_;
  mutable bool head_read_ = false;
  mutable std::string head_;
  mutable bool whole_read_ = false;
  mutable std::string whole_;
  mutable std::uint64_t hashed_ = 0;  // the bytes before this are hashed, in order
  // Bytes read beyond hashed_ when they were read, by where they start.
  mutable std::map<std::uint64_t, std::string> ahead_;
  mutable Sha256Hasher hash_;
};

}  // namespace kestrin
