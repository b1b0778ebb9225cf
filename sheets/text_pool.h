#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::sheets {

// Many short strings in blocks of a mebibyte: a list of names costs its bytes
// and four more a name, not a heap block per name, and growing never copies
// what is held (a block is filled and left as it is), so a pool of a million
// names never holds its texts twice while it grows.
class TextPool {
 public:
  std::uint32_t Add(std::string_view text) {
    if (blocks_.empty() ||
        (!blocks_.back().empty() && blocks_.back().size() + text.size() >= kBlock)) {
      // Only a pool's first block grows as it fills, so a small pool stays small.
      if (blocks_.size() >= kMaxBlocks) throw std::bad_alloc();
      blocks_.emplace_back();
      if (blocks_.size() > 1) blocks_.back().reserve(std::max(text.size(), kBlock));
    }
    std::string& block = blocks_.back();
    starts_.push_back(
        static_cast<std::uint32_t>((blocks_.size() - 1) << kOffsetBits | block.size()));
    block.append(text);
    bytes_ += text.size();
    return static_cast<std::uint32_t>(starts_.size() - 1);
  }
  std::size_t size() const { return starts_.size(); }
  // The bytes of all the texts.
  std::size_t bytes() const { return bytes_; }
  // The block text `i` is held in, and how many there are.
  std::size_t BlockOf(std::size_t i) const { return starts_[i] >> kOffsetBits; }
  std::size_t block_count() const { return blocks_.size(); }
  // Gives back one block, whose texts must not be read again; the bytes.
  std::size_t ReleaseBlock(std::size_t block) {
    const std::size_t bytes = blocks_[block].capacity();
    std::string().swap(blocks_[block]);
    return blocks_[block].capacity() < bytes ? bytes - blocks_[block].capacity() : 0;
  }
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t start = starts_[i];
    const std::string& block = blocks_[start >> kOffsetBits];
    const std::size_t offset = start & (kBlock - 1);
    // A text ends where the next in its block starts, or with the block.
    const bool next_in_block =
        i + 1 < starts_.size() && (starts_[i + 1] >> kOffsetBits) == (start >> kOffsetBits);
    const std::size_t end = next_in_block ? (starts_[i + 1] & (kBlock - 1)) : block.size();
    return std::string_view(block).substr(offset, end - offset);
  }

 private:
  // A text that fills a block or more has a block of its own, at offset 0.
  static constexpr unsigned kOffsetBits = 20;
  static constexpr std::size_t kBlock = std::size_t{1} << kOffsetBits;
  static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kOffsetBits);

  std::vector<std::string> blocks_;
  std::vector<std::uint32_t> starts_;  // block << kOffsetBits | offset
  std::size_t bytes_ = 0;
};

}  // namespace kestrin::sheets
