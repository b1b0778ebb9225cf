/*
 * Holds the range handling that sources share, and the source over bytes in memory, where reading
 * past the end yields nothing rather than a failure.
 */
#include "common/input/byte_source.h"

#include <algorithm>
#include <cstring>

#include "common/text/text.h"

namespace kestrin {

std::optional<Failure> ByteSource::Append(std::uint64_t offset, std::size_t length,
                                          std::string& out) const {
  if (offset >= size()) return std::nullopt;
  // The check above keeps the subtraction from wrapping. With 10 bytes, offset 8 and length 5, 2
  // bytes are read.
  length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size() - offset));
  const std::size_t from = out.size();
  out.resize(from + length);
  auto read = Read(offset, out.data() + from, length);
  if (auto* failure = std::get_if<Failure>(&read)) {
    // On failure `out` gets back its earlier length, so no half-filled tail is left.
    out.resize(from);
    return *failure;
  }
  out.resize(from + std::get<std::size_t>(read));  // the file shrank since it was opened
  return std::nullopt;
}

Failure TooLarge(std::uint64_t max_bytes) {
  return Failure{"file too large (over " + ByteSize(max_bytes) + ")"};
}

std::variant<std::size_t, Failure> MemoryBytes::Read(std::uint64_t offset, char* buffer,
                                                     std::size_t length) const {
  if (offset >= bytes_.size()) return std::size_t{0};
  const std::size_t count = std::min(length, bytes_.size() - static_cast<std::size_t>(offset));
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

std::variant<std::string_view, Failure> MemoryBytes::Whole(std::uint64_t max_bytes) const {
  // Exactly `max_bytes` is still accepted.
  if (bytes_.size() > max_bytes) return TooLarge(max_bytes);
  return bytes_;
}

}  // namespace kestrin
