#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/failure.h"
#include "common/input/byte_source.h"

namespace kestrin::sheets {

// A compound (OLE2) file: the container .xls workbooks and encrypted Office
// files are stored in. It is read sector by sector as a stream needs them, so
// reading one stream costs that stream, not the file. Every sector number,
// chain and size is checked against the file; a last sector cut short is
// accepted.
class CompoundFile {
 public:
  // Reads the header, the sector table and the directory of `source`, which
  // must outlive the object.
  static std::variant<CompoundFile, Failure> Parse(const ByteSource& source);
  // The same for bytes in memory, which must outlive the object.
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

  explicit CompoundFile(const ByteSource& source) : source_(&source) {}
  std::optional<Failure> ReadSectorTable(std::string_view header);
  std::optional<Failure> ReadDirectory(std::string_view header);
  std::variant<std::vector<std::uint32_t>, Failure> Chain(const std::vector<std::uint32_t>& table,
                                                          std::uint32_t start) const;
  // The bytes of a chain of regular sectors, at most `size` of them.
  std::variant<std::string, Failure> ReadChain(std::uint32_t start, std::uint64_t size) const;
  // Appends sector `sector`'s bytes [from, from + length) to `out`.
  std::optional<Failure> ReadSector(std::uint32_t sector, std::size_t from, std::size_t length,
                                    std::string& out) const;
  std::variant<std::string, Failure> ReadMiniStream(const Entry& entry) const;
  const Entry* FindTopLevel(std::string_view name) const;

  const ByteSource* source_;
  std::shared_ptr<const ByteSource> owned_;  // for bytes in memory
  std::uint32_t sector_size_ = 512;
  std::uint32_t sector_count_ = 0;  // sectors the file holds, the last maybe short
  std::uint32_t mini_cutoff_ = 4096;
  std::uint32_t first_mini_fat_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<Entry> entries_;
};

}  // namespace kestrin::sheets
