#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sheets/little_endian.h"

namespace kestrin::sheets {

// The versions of the record format: Excel 2.x, 3.0, 4.0, 5.0/95 and 97-2003.
enum class BiffVersion { k2, k3, k4, k5, k8 };

// Record types both the workbook's description and its sheets hold.
inline constexpr std::uint16_t kBiffBof2 = 0x0009, kBiffBof3 = 0x0209, kBiffBof4 = 0x0409,
                               kBiffBof = 0x0809, kBiffEof = 0x000A, kBiffContinue = 0x003C;

struct BiffRecord {
  std::uint16_t type;
  std::string_view data;
};

// The records of a BIFF workbook stream, each a type, a length and its data,
// from a given offset on.
class BiffRecords {
 public:
  explicit BiffRecords(std::string_view stream, std::size_t at = 0) : stream_(stream), at_(at) {}

  // The next record; none at the end of the stream or at a record that runs
  // past it, which truncated() then tells.
  // Where the next record starts.
  std::size_t at() const { return at_; }

  std::optional<BiffRecord> Next() {
    auto record = Peek();
    if (record) at_ += 4 + record->data.size();
    return record;
  }
  std::optional<BiffRecord> Peek() {
    if (at_ > stream_.size() || stream_.size() - at_ < 4) {
      truncated_ = at_ < stream_.size();
      return std::nullopt;
    }
    const std::uint16_t length = Le16(stream_.data() + at_ + 2);
    if (stream_.size() - at_ - 4 < length) {
      truncated_ = true;
      return std::nullopt;
    }
    return BiffRecord{Le16(stream_.data() + at_), stream_.substr(at_ + 4, length)};
  }
  bool truncated() const { return truncated_; }

 private:
  std::string_view stream_;
  std::size_t at_;
  bool truncated_ = false;
};

}  // namespace kestrin::sheets
