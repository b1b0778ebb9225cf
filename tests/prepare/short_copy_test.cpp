#include "prepare/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

// Texts of every length, from every offset, land whole where they are put,
// and the bytes around them stay as they were.
TEST(short_copy, a_text_of_any_length_is_copied_and_nothing_around_it) {
  std::string source;
  for (int k = 0; k < 200; ++k) source += static_cast<char>('A' + k % 26);
  for (std::size_t size = 0; size <= 70; ++size) {
    for (std::size_t from = 0; from < 5; ++from) {
      std::string target(size + 20, '.');
      const std::string_view text(source.data() + from, size);
      char* end = PutText(target.data() + 10, text);
      EXPECT_EQ(end, target.data() + 10 + size);
      EXPECT_EQ(target, std::string(10, '.') + std::string(text) + std::string(10, '.'))
          << "size " << size << " from " << from;
    }
  }
  char untouched = '.';
  EXPECT_EQ(PutText(&untouched, {}), &untouched);  // an empty text's data may be null
  EXPECT_EQ(untouched, '.');
}

}  // namespace
}  // namespace kestrin
