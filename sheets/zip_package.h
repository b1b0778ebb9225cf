#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sheets/book.h"

struct zip;

namespace kestrin::sheets {

// The parts of an .xlsx package, read one at a time as a stream, each and all
// together bounded by the load options however large they claim or turn out
// to be.
class ZipPackage {
 public:
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;
  ~ZipPackage();

  static std::variant<std::unique_ptr<ZipPackage>, Failure> Open(const std::string& path,
                                                                 const LoadOptions& options);

  bool Has(const std::string& part) const;

  // Fills the buffer that `buffer` gives with the part's next bytes and hands
  // their count to `consume` (0 at the end), until the end or an error.
  using BufferFor = std::function<char*(std::size_t size)>;
  using Consumer = std::function<std::optional<Failure>(std::size_t size)>;
  std::optional<Failure> Stream(const std::string& part, const BufferFor& buffer,
                                const Consumer& consume);

 private:
  ZipPackage(zip* archive, const LoadOptions& options) : archive_(archive), options_(options) {}
  std::int64_t Locate(const std::string& part) const;

  zip* archive_;
  LoadOptions options_;
  std::uint64_t total_read_ = 0;
};

}  // namespace kestrin::sheets
