#include "prepare/name_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {
namespace {

struct WordCase {
  const char* word;
  std::uint8_t kinds;
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << '"' << c.word << '"'; }

class NameWordsTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(NameWordsTest, a_word_is_known_by_its_letters_digits_and_slashes_in_any_case) {
  const std::string_view word = GetParam().word;
  EXPECT_EQ(KindsOfWord(word), GetParam().kinds);
  // The entry found is the word's key, the same by the key and by the short
  // table of a scan that packs the key as it reads.
  const std::string key = WordKey(word);
  const NameWord known = LookUpWord(word);
  EXPECT_EQ(known.key, GetParam().kinds != 0 ? key : "");
  EXPECT_EQ(LookUpKey(key).kinds, GetParam().kinds);
  if (!key.empty() && key.size() <= kMostShortKeyCharacters) {
    std::uint32_t packed = 0;
    for (const char c : key) packed = packed << 8 | static_cast<unsigned char>(c);
    EXPECT_EQ(KindsOfShortKey(packed), GetParam().kinds);
  }
}

INSTANTIATE_TEST_SUITE_P(
    name_words, NameWordsTest,
    ::testing::Values(
        // Titles and suffixes of a person's name.
        WordCase{"MR", kTitleWord}, WordCase{"Mrs.", kTitleWord}, WordCase{"ms", kTitleWord},
        WordCase{"MISS", kTitleWord}, WordCase{"Dr.", kTitleWord}, WordCase{"PROF", kTitleWord},
        WordCase{"Rev.", kTitleWord}, WordCase{"JR", kSuffixWord}, WordCase{"J.R.", kSuffixWord},
        WordCase{"Sr.", kSuffixWord}, WordCase{"II", kSuffixWord}, WordCase{"III", kSuffixWord},
        WordCase{"IV", kSuffixWord}, WordCase{"ESQ.", kSuffixWord}, WordCase{"M.D.", kSuffixWord},
        WordCase{"Ph.D.", kSuffixWord}, WordCase{"CPA", kSuffixWord},
        // Words of a business's, a trust's or an estate's name.
        WordCase{"LLC", kBusinessWord}, WordCase{"L.L.C.,", kBusinessWord},
        WordCase{"Inc.", kBusinessWord}, WordCase{"CORP", kBusinessWord},
        WordCase{"Co.", kBusinessWord}, WordCase{"COMPANY", kBusinessWord},
        WordCase{"LTD", kBusinessWord}, WordCase{"LLP", kBusinessWord},
        WordCase{"TRUST", kBusinessWord}, WordCase{"Estate", kBusinessWord},
        WordCase{"INCORPORATED", kBusinessWord}, WordCase{"(USA)", 0},
        // Markers of a trade name, and of someone else's name.
        WordCase{"DBA", kTradeNameMarker}, WordCase{"d/b/a", kTradeNameMarker},
        WordCase{"D.B.A.", kTradeNameMarker}, WordCase{"T/A", kTradeNameMarker},
        WordCase{"aka", kTradeNameMarker}, WordCase{"FKA", kTradeNameMarker},
        WordCase{"(DBA", kTradeNameMarker}, WordCase{"C/O", kCareOfWord},
        WordCase{"c/o:", kCareOfWord}, WordCase{"ATTN:", kCareOfWord}, WordCase{"FBO", kCareOfWord},
        // Anything else, and words that only hold one.
        WordCase{"SMITH", 0}, WordCase{"", 0}, WordCase{"...", 0}, WordCase{"JRS", 0},
        WordCase{"SMITH-JR", 0}, WordCase{"DBAS", 0}, WordCase{"CO-OP", 0}, WordCase{"T", 0},
        WordCase{"INCORPORATEDX", 0}, WordCase{"\xC3\x89SQ", 0},
        WordCase{"D-B-A", kTradeNameMarker}, WordCase{"a.k.a", kTradeNameMarker},
        WordCase{"ACME", 0}, WordCase{"ATT", 0}, WordCase{"Incorporated.", kBusinessWord},
        WordCase{"I.N.C.O.R.P.O.R.A.T.E.D", kBusinessWord}));

TEST(name_words, a_key_keeps_ascii_letters_upper_cased_digits_and_slashes) {
  EXPECT_EQ(WordKey("d.b.a."), "DBA");
  EXPECT_EQ(WordKey("C/O:"), "C/O");
  EXPECT_EQ(WordKey("L.L.C.,"), "LLC");
  EXPECT_EQ(WordKey("3rd"), "3RD");
  EXPECT_EQ(WordKey("Caf\xC3\xA9"), "CAF");
}

TEST(name_words, words_are_the_runs_between_white_space) {
  std::vector<std::string> words;
  ForEachWord(" ACME\tSUPPLY  CO \r", [&](std::string_view word) {
    words.emplace_back(word);
    return true;
  });
  EXPECT_EQ(words, (std::vector<std::string>{"ACME", "SUPPLY", "CO"}));
  words.clear();
  ForEachWord("A B C", [&](std::string_view word) {
    words.emplace_back(word);
    return words.size() < 2;
  });
  EXPECT_EQ(words, (std::vector<std::string>{"A", "B"}));
}

// Names of every length up to the longest read eight bytes at a time, with
// spaces in each place a piece of eight can put them, and one byte that is
// no capital or space anywhere.
TEST(name_words, a_name_of_capitals_gives_its_spaces) {
  for (std::size_t size = 0; size < 64; ++size) {
    for (std::size_t space = 0; space <= size; ++space) {
      std::string name(size, 'Q');
      std::uint64_t spaces = 0;
      if (space < size) {
        name[space] = ' ';
        spaces = std::uint64_t{1} << space;
      }
      if (space + 3 < size) {
        name[space + 3] = ' ';
        spaces |= std::uint64_t{1} << (space + 3);
      }
      EXPECT_EQ(CapitalsSpaces(name), spaces) << '"' << name << '"';
      for (const char other : {'a', '@', '[', '1', '-', '\x1F', '\x80', '\xC3', '\0'}) {
        if (space == size) continue;
        std::string odd = name;
        odd[space] = other;
        EXPECT_EQ(CapitalsSpaces(odd), std::nullopt) << '"' << odd << "\" at " << space;
      }
    }
  }
  EXPECT_EQ(CapitalsSpaces(std::string(64, 'A')), std::nullopt);
  EXPECT_EQ(CapitalsSpaces("AZ ZA"), std::uint64_t{1} << 2);
}

}  // namespace
}  // namespace kestrin
