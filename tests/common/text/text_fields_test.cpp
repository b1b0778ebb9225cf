#include "common/text/text_fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

struct FieldCase {
  const char* line;
  const char* type;
  const char* tin;
  const char* name;
  const char* account = "";
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class TextFieldsTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TextFieldsTest, cuts_type_tin_and_name) {
  const FieldCase& c = GetParam();
  const LineFieldViews fields = CutLineViews(c.line);
  EXPECT_EQ(fields.type, c.type);
  EXPECT_EQ(fields.tin, c.tin);
  std::string buffer;
  EXPECT_EQ(NameWithoutSeparators(fields.name, buffer), c.name);
  EXPECT_EQ(fields.account, c.account);
}

INSTANTIATE_TEST_SUITE_P(
    text_fields, TextFieldsTest,
    ::testing::Values(
        FieldCase{"1;101010101;ACME SUPPLY;", "1", "101010101", "ACME SUPPLY"},
        // The name ends at the third ";"; the fourth field is the
        // account number, and any further field is not read.
        FieldCase{"1;101010101;ACME SUPPLY;ACCT 7;", "1", "101010101", "ACME SUPPLY", "ACCT 7"},
        FieldCase{"1;101010101;ACME SUPPLY;ACCT 7", "1", "101010101", "ACME SUPPLY", "ACCT 7"},
        FieldCase{"1;101010101;ACME;A7;MORE;FIELDS", "1", "101010101", "ACME", "A7"},
        FieldCase{"1;101010101;ACME;;A7", "1", "101010101", "ACME", ""},
        FieldCase{"2;101-01-0101;JANE ROE;", "2", "101-01-0101", "JANE ROE"},
        // No separator at all: empty TIN, the rest of the line after the type.
        FieldCase{"1 101010101 ACME", "1", "", " 101010101 ACME"},
        FieldCase{"1;101010101", "1", "", "101010101"},
        // A ";" at position 0 does not count as the first separator.
        FieldCase{";A;B;C", ";", "B", "C"}, FieldCase{";A;B;C;D", ";", "B", "C", "D"},
        FieldCase{"1;;EMPTY TIN;", "1", "", "EMPTY TIN"}, FieldCase{"1", "1", "", ""},
        FieldCase{"", "", "", ""}));

// The separators of lines of every length, ";" at every place (across the
// eight-byte steps of the search too), against a byte-by-byte search.
TEST(text_fields, separators_are_the_first_semicolons_after_the_type) {
  std::mt19937 random(1099);
  for (int round = 0; round < 5000; ++round) {
    std::string line(std::uniform_int_distribution<std::size_t>(0, 40)(random), 'A');
    for (char& c : line) {
      if (random() % 4 == 0) c = ';';
      if (random() % 50 == 0) c = '\xC9';
    }
    const std::size_t type_length = 1 + random() % 2;
    std::vector<std::size_t> expected;
    for (std::size_t at = std::min(type_length, line.size()); at < line.size(); ++at) {
      if (line[at] == ';' && expected.size() < LineSeparators::kMost) expected.push_back(at);
    }
    const LineSeparators found = FindLineSeparators(line, type_length);
    ASSERT_EQ(std::vector<std::size_t>(found.at.begin(), found.at.begin() + found.count), expected)
        << line << " type length " << type_length;
    EXPECT_EQ(found.ascii, line.find('\xC9') == std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kestrin
