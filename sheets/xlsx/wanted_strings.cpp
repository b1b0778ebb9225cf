#include "sheets/xlsx/wanted_strings.h"

#include <algorithm>
#include <bit>

namespace kestrin::sheets {

void WantedStrings::Start(std::size_t notes) {
  // A bit an index costs at most a few bytes a cell this way.
  dense_ = last_ / 64 <= notes + 1024;
  if (dense_) {
    bits_.assign(last_ / 64 + 1, 0);
  } else {
    sorted_.reserve(notes);
  }
}

void WantedStrings::Note(std::uint32_t index) {
  if (dense_) {
    bits_[index / 64] |= std::uint64_t{1} << (index % 64);
  } else {
    sorted_.push_back(index);
  }
}

void WantedStrings::Finish() {
  if (!dense_) {
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
    count_ = sorted_.size();
    return;
  }
  before_.resize(bits_.size());
  std::uint32_t count = 0;
  for (std::size_t word = 0; word < bits_.size(); ++word) {
    before_[word] = count;
    count += static_cast<std::uint32_t>(std::popcount(bits_[word]));
  }
  count_ = count;
}

bool WantedStrings::Wants(std::uint32_t index) const {
  if (empty() || index > last_) return false;
  if (!dense_) return std::binary_search(sorted_.begin(), sorted_.end(), index);
  return ((bits_[index / 64] >> (index % 64)) & 1) != 0;
}

std::uint32_t WantedStrings::RankOf(std::uint32_t index) const {
  if (!dense_) {
    return static_cast<std::uint32_t>(std::lower_bound(sorted_.begin(), sorted_.end(), index) -
                                      sorted_.begin());
  }
  const std::uint64_t below = bits_[index / 64] & ((std::uint64_t{1} << (index % 64)) - 1);
  return before_[index / 64] + static_cast<std::uint32_t>(std::popcount(below));
}

}  // namespace kestrin::sheets
