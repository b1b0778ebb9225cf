#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"

namespace kestrin {

// Bytes a reader takes from any offset as it needs them: a file read piece by
// piece through the file-system seam (InputFile), so that what a reader holds
// is what it uses rather than the whole file, or bytes already in memory (a
// decrypted package, a fuzzer's input).
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // How many bytes the source holds; a file's size when it was opened.
  virtual std::uint64_t size() const = 0;

  // Copies up to `length` bytes from `offset` into `buffer`: how many, fewer
  // only where the source ends (none past its end); the reason alone when they
  // cannot be read.
  virtual std::variant<std::size_t, Failure> Read(std::uint64_t offset, char* buffer,
                                                  std::size_t length) const = 0;

  // All the bytes, in memory: read now where they are not yet, and kept while
  // the source lives. A source of more than `max_bytes` is refused (TooLarge).
  virtual std::variant<std::string_view, Failure> Whole(std::uint64_t max_bytes) const = 0;
  // Lets go of what Whole holds once its reader is done with the bytes, so
  // that a run does not hold a workbook's package while it holds its rows; a
  // later Whole reads them again.
  virtual void ReleaseWhole() const {}

  // Appends the bytes [offset, offset + length) to `out`, no more than the
  // source holds; the reason alone when they cannot be read.
  std::optional<Failure> Append(std::uint64_t offset, std::size_t length, std::string& out) const;
};

// Why a file of more than `max_bytes` is refused: "file too large (over 1 GiB)".
Failure TooLarge(std::uint64_t max_bytes);

// Bytes in memory, which must outlive the source.
class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::variant<std::size_t, Failure> Read(std::uint64_t offset, char* buffer,
                                          std::size_t length) const override;
  std::variant<std::string_view, Failure> Whole(std::uint64_t max_bytes) const override;

 private:
  std::string_view bytes_;
};

}  // namespace kestrin
