#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "sheets/container/zip_package.h"

namespace kestrin::testing {

// One part, "p.xml", whose bytes stream in pieces of `piece` bytes: a whole
// part at once, or cut anywhere, as a damaged or hostile stream may cut it.
class PiecePackage final : public sheets::ZipPackage {
 public:
  PiecePackage(std::string xml, std::size_t piece) : xml_(std::move(xml)), piece_(piece) {}
  bool Has(const std::string& part) const override { return part == "p.xml"; }
  std::optional<Failure> Stream(const std::string&, const BufferFor& buffer,
                                const Consumer& consume) override {
    for (std::size_t at = 0;; at += piece_) {
      const std::size_t from = std::min(at, xml_.size());
      const std::size_t size = std::min(piece_, xml_.size() - from);
      std::memcpy(buffer(piece_), xml_.data() + from, size);
      if (auto failure = consume(size)) return failure;
      if (size == 0) return std::nullopt;
    }
  }

 private:
  std::string xml_;
  std::size_t piece_;
};

}  // namespace kestrin::testing
