#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"

namespace kestrin::sheets {

// Bytes a reader takes from any offset as it needs them: a file read piece by
// piece, so that what a reader holds is what it uses rather than the whole
// file, or bytes already in memory (a decrypted package).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() const = 0;
  // Appends the bytes [offset, offset + length) to `out`, no more than the
  // source holds; the reason alone when they cannot be read.
  virtual std::optional<Failure> Append(std::uint64_t offset, std::size_t length,
                                        std::string& out) const = 0;
};

// Bytes in memory, which must outlive the source.
class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::optional<Failure> Append(std::uint64_t offset, std::size_t length,
                                std::string& out) const override;

 private:
  std::string_view bytes_;
};

// A regular file, open for reading while the source lives.
class FileBytes final : public ByteSource {
 public:
  // Refuses files over `max_bytes`; the reason alone when it cannot be opened.
  static std::variant<std::unique_ptr<FileBytes>, Failure> Open(const std::string& path,
                                                                std::uint64_t max_bytes);
  ~FileBytes() override;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::uint64_t size() const override { return size_; }
  std::optional<Failure> Append(std::uint64_t offset, std::size_t length,
                                std::string& out) const override;

 private:
  FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  std::uint64_t size_;
};

}  // namespace kestrin::sheets
