#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/input/byte_source.h"
#include "sheets/book.h"

namespace kestrin::sheets {

// The parts of an .xlsx or .ods package, read one at a time as a stream, each
// and all together bounded by the load options however large they claim or
// turn out to be.
class ZipPackage {
 public:
  ZipPackage() = default;
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;
  virtual ~ZipPackage() = default;

  // Opens the package whose bytes lie in memory (a whole file, a decrypted
  // package), which must outlive the object, with libzip (libzip_package.h);
  // or says why it cannot be read.
  static std::variant<std::unique_ptr<ZipPackage>, Failure> Open(std::string_view bytes,
                                                                 const LoadOptions& options);

  virtual bool Has(const std::string& part) const = 0;

  // Fills the buffer that `buffer` gives with the part's next bytes and hands
  // their count to `consume` (0 at the end), until the end or an error.
  using BufferFor = std::function<char*(std::size_t size)>;
  using Consumer = std::function<std::optional<Failure>(std::size_t size)>;
  virtual std::optional<Failure> Stream(const std::string& part, const BufferFor& buffer,
                                        const Consumer& consume) = 0;
};

// The package a list's bytes hold, for one reading of it: read whole from
// `source` and let go of (ByteSource::ReleaseWhole) when this goes, so that a
// reader holds the package while it loads and not beside the sheet after.
class SourcePackage {
 public:
  explicit SourcePackage(const ByteSource& source) : source_(source) {}
  SourcePackage(const SourcePackage&) = delete;
  SourcePackage& operator=(const SourcePackage&) = delete;
  // The package goes before the bytes it reads.
  ~SourcePackage() {
    package_.reset();
    source_.ReleaseWhole();
  }

  // The package, which lives as long as this, or why it cannot be read.
  std::variant<ZipPackage*, Failure> Open(const LoadOptions& options);

 private:
  const ByteSource& source_;
  std::unique_ptr<ZipPackage> package_;
};

}  // namespace kestrin::sheets
