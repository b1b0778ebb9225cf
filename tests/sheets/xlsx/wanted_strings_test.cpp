/*
 * Compares WantedStrings with a plain sorted list free of repeats, which serves as the model for
 * its size, last index, membership and ranks. Of feeds a case's indices in through the callback,
 * in the order given and with repeats. The cases range from dense to far apart, and the empty set
 * is tested separately because the model's last element is read.
 */
#include "sheets/xlsx/wanted_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestrin::sheets {
namespace {

WantedStrings Of(const std::vector<std::uint32_t>& indices) {
  // The callback only reads `indices`, so it notes the same values each time it is run.
  return WantedStrings([&indices](const auto& note) {
    for (const std::uint32_t index : indices) note(index);
  });
}

struct WantedCase {
  const char* what;
  std::vector<std::uint32_t> indices;
};

void PrintTo(const WantedCase& c, std::ostream* out) { *out << c.what; }

class WantedStringsTest : public ::testing::TestWithParam<WantedCase> {};

// Whichever way the indices are held, each is wanted, nothing else is, and
// the ranks number the wanted ones in order from 0.
TEST_P(WantedStringsTest, wants_the_indices_given_and_ranks_them_in_order) {
  const std::vector<std::uint32_t>& given = GetParam().indices;
  const WantedStrings wanted = Of(given);
  std::vector<std::uint32_t> sorted = given;
  std::sort(sorted.begin(), sorted.end());
  // std::unique removes only adjacent repeats, so the sort must come first. The nine indices of
  // the repeats case become 0, 5, 63, 64, 127, 128, 130, where 64 has rank 3.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  ASSERT_EQ(wanted.size(), sorted.size());
  EXPECT_EQ(wanted.last(), sorted.back());
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    EXPECT_TRUE(wanted.Wants(sorted[k])) << sorted[k];
    EXPECT_EQ(wanted.RankOf(sorted[k]), k) << sorted[k];
    // The neighbours of a wanted index are wanted only when given.
    for (const std::uint32_t near : {sorted[k] - 1, sorted[k] + 1}) {
      // For index 0 the lower neighbour wraps to 4294967295, which no case lists, so it must not
      // be wanted.
      EXPECT_EQ(wanted.Wants(near), std::binary_search(sorted.begin(), sorted.end(), near)) << near;
    }
  }
  // The largest index in the cases is 4294967294, so adding 1 still fits; a case with 4294967295
  // would wrap to 0 here.
  EXPECT_FALSE(wanted.Wants(sorted.back() + 1));
}

INSTANTIATE_TEST_SUITE_P(wanted_strings, WantedStringsTest,
                         ::testing::Values(WantedCase{"one", {0}},
                                           WantedCase{"repeats out of order, across words",
                                                      {130, 5, 63, 64, 5, 0, 127, 128, 64}},
                                           WantedCase{"every other up to 10,000",
                                                      [] {
                                                        std::vector<std::uint32_t> v;
                                                        v.reserve(5000);
                                                        // Pushes 10000 down to 2, which is 5000 values
                                                        // without 0. The start must be even: from an odd
                                                        // one, the unsigned i would step from 1 past 0 and
                                                        // wrap.
                                                        for (std::uint32_t i = 10000; i > 0; i -= 2)
                                                          v.push_back(i);
                                                        return v;
                                                      }()},
                                           // Far apart: a sorted list, not four billion bits.
                                           WantedCase{"a few far apart",
                                                      {4294967294u, 7, 3000000, 7, 100000}}));

TEST(wanted_strings, none_wants_nothing) {
  const WantedStrings wanted = Of({});
  EXPECT_TRUE(wanted.empty());
  EXPECT_FALSE(wanted.Wants(0));
}

}  // namespace
}  // namespace kestrin::sheets
