#include "prepare/first_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

struct TableCase {
  const char* what;
  std::vector<std::uint32_t> keys;
  std::vector<int> texts;  // rows of equal texts are the same row
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.what; }

// The first row of each row's text, as the table must give it.
std::vector<std::uint32_t> FirstRowsByMap(const std::vector<int>& texts) {
  std::map<int, std::uint32_t> firsts;
  std::vector<std::uint32_t> expected;
  for (std::uint32_t row = 0; row < texts.size(); ++row) {
    expected.push_back(firsts.emplace(texts[row], row).first->second);
  }
  return expected;
}

class FirstRowTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(FirstRowTableTest, gives_each_row_the_first_of_its_text) {
  const TableCase& c = GetParam();
  FirstRowTable table(c.keys,
                      [&c](std::uint32_t a, std::uint32_t b) { return c.texts[a] == c.texts[b]; });
  std::vector<std::uint32_t> firsts;
  for (std::uint32_t row = 0; row < c.keys.size(); ++row) firsts.push_back(table.FirstRowOf(row));
  EXPECT_EQ(firsts, FirstRowsByMap(c.texts));
}

// Keys of many rows drawn from few texts, a key being the text's hash.
TableCase Drawn(const char* what, std::size_t rows, int texts, std::uint32_t (*key_of)(int)) {
  std::mt19937 random(1099);
  TableCase c{what, {}, {}};
  for (std::size_t i = 0; i < rows; ++i) {
    const int text = static_cast<int>(random() % static_cast<unsigned>(texts));
    c.texts.push_back(text);
    c.keys.push_back(key_of(text));
  }
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    first_rows, FirstRowTableTest,
    ::testing::Values(
        TableCase{"no rows", {}, {}}, TableCase{"repeats of one text", {7, 7, 7}, {1, 1, 1}},
        // Equal keys of different texts: the texts tell them apart.
        TableCase{"one key for all texts", {5, 5, 5, 5}, {1, 2, 1, 3}},
        // The same low bits (the slot's tag) over different keys.
        TableCase{
            "keys alike in their low bits", {0x100, 0x200, 0x300, 0x100, 0x200}, {1, 2, 3, 1, 2}},
        Drawn("thousands of rows, spread keys", 5000, 700,
              [](int text) { return static_cast<std::uint32_t>(text) * 2654435761u; }),
        // Few distinct keys for many texts: long runs of slots to probe.
        Drawn("thousands of rows, colliding keys", 5000, 300,
              [](int text) { return static_cast<std::uint32_t>(text % 7); })));

}  // namespace
}  // namespace kestrin
