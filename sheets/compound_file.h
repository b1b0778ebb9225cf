#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sheets/book.h"

namespace kestrin::sheets {

// A compound (OLE2) file held in memory: the container .xls workbooks and
// encrypted Office files are stored in. Every sector number, chain and size is
// checked against the file; a last sector cut short is accepted.
class CompoundFile {
 public:
  // Reads the header, the sector table and the directory of `bytes`, which
  // must outlive the object.
  static std::variant<CompoundFile, Failure> Parse(std::string_view bytes);

  // True when a stream of this name, in any case, is at the top level.
  bool HasStream(std::string_view name) const;

  // The whole top-level stream of this name (in any case), refused when it
  // claims more than `max_bytes`.
  std::variant<std::string, Failure> ReadStream(std::string_view name,
                                                std::uint64_t max_bytes) const;

 private:
  struct Entry {
    std::u16string name;
    std::uint8_t type;  // 1 storage, 2 stream, 5 root
    std::uint32_t left, right, child;
    std::uint32_t start;
    std::uint64_t size;
  };

  explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}
  std::optional<Failure> ReadSectorTable();
  std::optional<Failure> ReadDirectory();
  std::variant<std::vector<std::uint32_t>, Failure> Chain(const std::vector<std::uint32_t>& table,
                                                          std::uint32_t start) const;
  // The bytes of a chain of regular sectors, at most `size` of them.
  std::variant<std::string, Failure> ReadChain(std::uint32_t start, std::uint64_t size) const;
  const Entry* FindTopLevel(std::string_view name) const;

  std::string_view bytes_;
  std::uint32_t sector_size_ = 512;
  std::uint32_t sector_count_ = 0;  // sectors the file holds, the last maybe short
  std::uint32_t mini_cutoff_ = 4096;
  std::uint32_t first_mini_fat_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<Entry> entries_;
};

// True when the file at `path` is a compound file with this top-level stream.
bool CompoundFileHasStream(const std::string& path, const char* name);

// The whole file at `path`, refused past `max_bytes`; the reason alone when
// it cannot be read.
std::variant<std::string, Failure> ReadFileBytes(const std::string& path, std::uint64_t max_bytes);

}  // namespace kestrin::sheets
