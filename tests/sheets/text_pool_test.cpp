#include "sheets/text_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin::sheets {
namespace {

// Texts of every size, empty ones and ones of a block or more among them, read
// back as they were added, across the blocks they fill, and so do a copy's.
TEST(text_pool, reads_every_text_back_across_its_blocks) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  std::vector<std::string> added;
  added.reserve(40004);
  for (int i = 0; i < 40000; ++i)
    added.push_back(std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)));
  added.insert(added.begin() + 100, std::string(kMiB, 'x'));  // a block's size
  added.insert(added.begin() + 101, "");
  added.insert(added.begin() + 20000, std::string(3 * kMiB + 1, 'y'));
  added.push_back(std::string(kMiB - 1, 'z'));
  added.push_back("");
  TextPool pool;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < added.size(); ++i) {
    ASSERT_EQ(pool.Add(added[i]), i);
    bytes += added[i].size();
  }
  const TextPool copy = pool;
  ASSERT_EQ(pool.size(), added.size());
  EXPECT_EQ(pool.bytes(), bytes);
  for (std::size_t i = 0; i < added.size(); ++i) {
    ASSERT_EQ(pool[i], added[i]) << i;
    ASSERT_EQ(copy[i], added[i]) << i;
  }
}

}  // namespace
}  // namespace kestrin::sheets
