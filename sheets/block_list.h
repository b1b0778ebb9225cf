#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace kestrin::sheets {

// A list of many small values in blocks of 2^kBits: growing never copies what
// is held (a doubling vector holds its old and new copy at once), and the
// blocks of a front that is read no more are given back one by one while the
// rest is still read. A block is over half a mebibyte for the values a sheet
// holds, so the allocator gives it its own pages and takes them back whole.
template <typename T, unsigned kBits = 16>
class BlockList {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << kBits;

  BlockList() = default;
  BlockList(BlockList&&) noexcept = default;
  BlockList& operator=(BlockList&&) noexcept = default;
  BlockList(const BlockList& other) : size_(other.size_), released_(other.released_) {
    blocks_.resize(other.blocks_.size());
    for (std::size_t block = released_; block < blocks_.size(); ++block) {
      blocks_[block] = std::make_unique_for_overwrite<T[]>(kBlock);
      std::copy_n(other.blocks_[block].get(), std::min(kBlock, size_ - (block << kBits)),
                  blocks_[block].get());
    }
  }
  BlockList& operator=(const BlockList& other) {
    if (this != &other) *this = BlockList(other);
    return *this;
  }
  ~BlockList() = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return blocks_[i >> kBits][i & (kBlock - 1)]; }
  const T& operator[](std::size_t i) const { return blocks_[i >> kBits][i & (kBlock - 1)]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  void push_back(const T& value) {
    if ((size_ & (kBlock - 1)) == 0) blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
    blocks_.back()[size_ & (kBlock - 1)] = value;
    ++size_;
  }

  // Gives back every block all of whose values come before `first_kept`;
  // those values must not be read again. The indices of the rest stay.
  // Returns the bytes given back.
  std::size_t ReleaseBefore(std::size_t first_kept) {
    std::size_t bytes = 0;
    for (; released_ < (first_kept >> kBits); ++released_) bytes += ReleaseBlock(released_);
    return bytes;
  }
  static std::size_t BlockOf(std::size_t i) { return i >> kBits; }
  std::size_t block_count() const { return blocks_.size(); }
  // Gives back one block, whose values must not be read again; the bytes.
  std::size_t ReleaseBlock(std::size_t block) {
    if (!blocks_[block]) return 0;
    blocks_[block].reset();
    return kBlock * sizeof(T);
  }
  // The first value that is still held (before the blocks ReleaseBefore
  // gave back).
  std::size_t first_held() const { return released_ << kBits; }

  // The values whole, one after another (for a sort, before any is given
  // back), and back again.
  std::vector<T> ToVector() const {
    std::vector<T> values;
    values.reserve(size_);
    for (std::size_t i = 0; i < size_; ++i) values.push_back((*this)[i]);
    return values;
  }
  void Assign(const std::vector<T>& values) {
    blocks_.clear();
    released_ = 0;
    size_ = 0;
    for (const T& value : values) push_back(value);
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
  std::size_t released_ = 0;  // blocks given back, from the front
};

}  // namespace kestrin::sheets
