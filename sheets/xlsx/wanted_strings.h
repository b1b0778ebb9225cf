#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kestrin::sheets {

// The shared strings a sheet's kept cells use, by their index in the table:
// whether the table's item at an index is kept, and where a kept one lands
// among them (its rank). Indices that lie close together, as every writer
// numbers its strings, are a bit each with a count every 64, so that neither
// building nor asking sorts or searches; a few far apart (a damaged or
// hostile sheet) are a sorted list instead, so that an index of four billion
// costs no more than a small one.
class WantedStrings {
 public:
  // `visit(note)` calls note(index) for every index a kept cell gave, in any
  // order, repeats allowed; it is called twice.
  template <typename Visit>
  explicit WantedStrings(const Visit& visit) {
    std::size_t notes = 0;
    visit([&](std::uint32_t index) {
      ++notes;
      last_ = std::max(last_, index);
    });
    if (notes == 0) return;
    Start(notes);
    visit([this](std::uint32_t index) { Note(index); });
    Finish();
  }

  bool empty() const { return count_ == 0; }
  // How many different indices are wanted.
  std::size_t size() const { return count_; }
  // The largest wanted index; the table need not be read past it.
  std::uint32_t last() const { return last_; }
  bool Wants(std::uint32_t index) const;
  // How many wanted indices are below `index`, which is wanted.
  std::uint32_t RankOf(std::uint32_t index) const;

 private:
  void Start(std::size_t notes);
  void Note(std::uint32_t index);
  void Finish();

  std::size_t count_ = 0;
  std::uint32_t last_ = 0;
  bool dense_ = true;
  std::vector<std::uint64_t> bits_;    // dense: a bit an index
  std::vector<std::uint32_t> before_;  // dense: the wanted below each word of bits_
  std::vector<std::uint32_t> sorted_;  // sparse: the indices, sorted, each once
};

}  // namespace kestrin::sheets
