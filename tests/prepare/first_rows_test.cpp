#include "prepare/first_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace kestrin {
namespace {

struct TextsCase {
  const char* what;
  std::vector<std::uint32_t> keys;
  std::vector<int> texts;  // rows of equal texts are the same row
};

void PrintTo(const TextsCase& c, std::ostream* out) { *out << c.what; }

// The first row of each row's text, as the visits must give it.
std::vector<std::uint32_t> FirstRowsByMap(const std::vector<int>& texts) {
  std::map<int, std::uint32_t> firsts;
  std::vector<std::uint32_t> expected;
  for (std::uint32_t row = 0; row < texts.size(); ++row) {
    expected.push_back(firsts.emplace(texts[row], row).first->second);
  }
  return expected;
}

class ForEachTextTest : public ::testing::TestWithParam<TextsCase> {};

// Each distinct text is visited once, with all its rows in list order.
TEST_P(ForEachTextTest, visits_each_text_once_with_its_rows_in_order) {
  const TextsCase& c = GetParam();
  std::vector<KeyedRow> keys;
  for (std::uint32_t row = 0; row < c.keys.size(); ++row) keys.push_back({c.keys[row], row});
  constexpr std::uint32_t kUnseen = 0xFFFFFFFF;
  std::vector<std::uint32_t> firsts(c.keys.size(), kUnseen);
  std::size_t visits = 0;
  ForEachText(
      std::move(keys), [&c](std::uint32_t a, std::uint32_t b) { return c.texts[a] == c.texts[b]; },
      [&](std::span<const std::uint32_t> rows) {
        ++visits;
        ASSERT_FALSE(rows.empty());
        for (std::size_t k = 0; k < rows.size(); ++k) {
          if (k > 0) {
            EXPECT_LT(rows[k - 1], rows[k]);
          }
          EXPECT_EQ(c.texts[rows[k]], c.texts[rows.front()]);
          EXPECT_EQ(firsts[rows[k]], kUnseen) << "row " << rows[k] << " visited twice";
          firsts[rows[k]] = rows.front();
        }
      });
  EXPECT_EQ(firsts, FirstRowsByMap(c.texts));
  std::map<int, int> distinct;
  for (const int text : c.texts) ++distinct[text];
  EXPECT_EQ(visits, distinct.size());
}

// Only the texts on more than one row are visited, each once with every
// one of its rows, however many other rows' keys fall on the places of the
// table that picks the rows sorted.
TEST_P(ForEachTextTest, visits_each_repeated_text_once_with_all_its_rows) {
  const TextsCase& c = GetParam();
  std::map<int, std::vector<std::uint32_t>> rows_of_text;
  for (std::uint32_t row = 0; row < c.texts.size(); ++row)
    rows_of_text[c.texts[row]].push_back(row);
  std::map<int, std::vector<std::uint32_t>> expected, visited;
  for (const auto& [text, rows] : rows_of_text) {
    if (rows.size() > 1) expected[text] = rows;
  }
  ForEachRepeatedText(
      static_cast<std::uint32_t>(c.keys.size()), [&c](std::uint32_t row) { return c.keys[row]; },
      [&c](std::uint32_t a, std::uint32_t b) { return c.texts[a] == c.texts[b]; },
      [&](std::span<const std::uint32_t> rows) {
        ASSERT_FALSE(rows.empty());
        const int text = c.texts[rows.front()];
        EXPECT_EQ(visited.count(text), 0u) << "text " << text << " visited twice";
        visited[text].assign(rows.begin(), rows.end());
      });
  EXPECT_EQ(visited, expected);
}

// Keys of many rows drawn from few texts, a key being the text's hash.
TextsCase Drawn(const char* what, std::size_t rows, int texts, std::uint32_t (*key_of)(int)) {
  std::mt19937 random(1099);
  TextsCase c{what, {}, {}};
  for (std::size_t i = 0; i < rows; ++i) {
    const int text = static_cast<int>(random() % static_cast<unsigned>(texts));
    c.texts.push_back(text);
    c.keys.push_back(key_of(text));
  }
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    first_rows, ForEachTextTest,
    ::testing::Values(
        TextsCase{"no rows", {}, {}}, TextsCase{"repeats of one text", {7, 7, 7}, {1, 1, 1}},
        // Equal keys of different texts: the texts tell them apart.
        TextsCase{"one key for all texts", {5, 5, 5, 5, 5}, {1, 2, 1, 3, 2}},
        // Keys that share bytes, which the sort passes over.
        TextsCase{
            "keys alike in their low bits", {0x100, 0x200, 0x300, 0x100, 0x200}, {1, 2, 3, 1, 2}},
        Drawn("thousands of rows, spread keys", 5000, 700,
              [](int text) { return static_cast<std::uint32_t>(text) * 2654435761u; }),
        // Mostly texts of one row, as a plain list's TINs are.
        Drawn("a hundred thousand rows, few repeats", 100000, 900000,
              [](int text) { return static_cast<std::uint32_t>(text) * 2654435761u; }),
        // Few distinct keys for many texts: long runs of one key.
        Drawn("thousands of rows, colliding keys", 5000, 300,
              [](int text) { return static_cast<std::uint32_t>(text % 7); })));

// Stable: rows of equal keys keep their order, whatever bytes the keys share.
TEST(first_rows, sort_by_key_keeps_the_order_of_equal_keys) {
  std::mt19937 random(1099);
  std::vector<KeyedRow> rows;
  for (std::uint32_t row = 0; row < 20000; ++row) {
    const auto key = static_cast<std::uint32_t>(random() % 3 == 0 ? 0xAB000000u | (random() % 50)
                                                                  : random() % 4000);
    rows.push_back({key, row});
  }
  std::vector<KeyedRow> expected = rows;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const KeyedRow& a, const KeyedRow& b) { return a.key < b.key; });
  std::vector<KeyedRow> scratch;
  SortByKey(rows, scratch);
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].key, expected[i].key) << i;
    ASSERT_EQ(rows[i].row, expected[i].row) << i;
  }
}

// While the room is kept, each sort takes the room of the one before, larger
// or smaller than it needs, and sorts only its own rows: nothing of an
// earlier sort's keys is visited again.
TEST(first_rows, sorts_that_take_turns_with_kept_room_visit_only_their_own_rows) {
  const KeptSortRoom room;
  for (const std::uint32_t count : {20000u, 3000u, 30000u, 0u, 7u}) {
    SCOPED_TRACE(count);
    std::vector<KeyedRow> keys = KeyRoom(count);
    EXPECT_TRUE(keys.empty());
    for (std::uint32_t row = 0; row < count; ++row) keys.push_back({row % 97 * 2654435761u, row});
    std::vector<std::uint32_t> visited;
    ForEachText(
        std::move(keys), [](std::uint32_t a, std::uint32_t b) { return a % 97 == b % 97; },
        [&](std::span<const std::uint32_t> rows) {
          for (const std::uint32_t row : rows) {
            EXPECT_EQ(row % 97, rows.front() % 97);
            visited.push_back(row);
          }
        });
    std::sort(visited.begin(), visited.end());
    std::vector<std::uint32_t> all(count);
    std::iota(all.begin(), all.end(), 0u);
    EXPECT_EQ(visited, all);
  }
}

}  // namespace
}  // namespace kestrin
