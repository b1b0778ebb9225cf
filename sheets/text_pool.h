#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::sheets {

// Many short strings in one block: a list of names costs its bytes, not a
// heap block per name.
class TextPool {
 public:
  TextPool() { starts_.push_back(0); }
  std::uint32_t Add(std::string_view text) {
    bytes_.append(text);
    starts_.push_back(bytes_.size());
    return static_cast<std::uint32_t>(starts_.size() - 2);
  }
  std::size_t size() const { return starts_.size() - 1; }
  // The bytes of all the texts.
  std::size_t bytes() const { return bytes_.size(); }
  std::string_view operator[](std::size_t i) const {
    return std::string_view(bytes_).substr(starts_[i], starts_[i + 1] - starts_[i]);
  }

 private:
  std::string bytes_;
  std::vector<std::uint64_t> starts_;
};

}  // namespace kestrin::sheets
