#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrin {

// The name control the service derives from a name as it is sent (letters,
// digits, "-", "&" and spaces), which it compares with the one on file for
// the TIN. For an SSN (type "2"): the first four letters of the last word
// that holds a letter and is not a suffix (JR, III, ...), of a hyphenated last
// name its first part ("SMITH-JONES" gives SMIT). For an EIN or an unknown
// type: the first four characters of the name without its spaces, a leading
// "THE" skipped unless only one word follows it ("THE ACME CO" gives ACME,
// "THE HOME" THEH). In upper case; at most four characters, "" when the name
// gives none.
class NameControlText {
 public:
  static constexpr std::size_t kLength = 4;

  std::string_view view() const { return {characters_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: it is a text
  bool full() const { return size_ == kLength; }
  void Add(char c) { characters_[size_++] = c; }

 private:
  std::array<char, kLength> characters_{};
  std::size_t size_ = 0;
};
NameControlText NameControl(std::string_view sent_name, std::string_view type);

}  // namespace kestrin
