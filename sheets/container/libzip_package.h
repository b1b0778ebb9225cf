#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sheets/container/zip_package.h"

struct zip;
struct zip_stat;

namespace kestrin::sheets {

// A zip package read through libzip.
class LibzipPackage final : public ZipPackage {
 public:
  ~LibzipPackage() override;

  static std::variant<std::unique_ptr<ZipPackage>, Failure> Open(std::string_view bytes,
                                                                 const LoadOptions& options);

  bool Has(const std::string& part) const override;
  std::optional<Failure> Stream(const std::string& part, const BufferFor& buffer,
                                const Consumer& consume) override;

 private:
  LibzipPackage(zip* archive, const LoadOptions& options) : archive_(archive), options_(options) {}
  std::int64_t Locate(const std::string& part) const;
  // Tells options_.progress the share of the package's compressed bytes read,
  // `part_read` of the part `stat` describes being inflated so far.
  std::optional<Failure> TellPacked(const zip_stat& stat, std::uint64_t part_read);

  zip* archive_;
  LoadOptions options_;
  std::uint64_t total_read_ = 0;
  std::uint64_t packed_size_ = 0;  // of every part, once asked
  std::uint64_t packed_read_ = 0;  // of the parts read whole
};

}  // namespace kestrin::sheets
