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

// A line's end and its separators in one scan, over bytes that run on past
// the line (a reader's chunk) or stop within it, line ends, ";" and high
// bytes at every place of the sixteen-byte steps: as a byte-by-byte search
// of the line finds them.
TEST(text_fields, a_scanned_line_ends_at_its_first_lf_or_cr_with_its_separators) {
  std::mt19937 random(2027);
  const char kinds[] = {'A', ';', '\n', '\r', '\xC9', ' '};
  const unsigned weights[] = {12, 4, 1, 1, 1, 2};
  std::discrete_distribution<int> kind(std::begin(weights), std::end(weights));
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 70)(random), 'A');
    for (char& c : bytes) c = kinds[kind(random)];
    // Separators left from the line before are not taken for this one's.
    LineSeparators separators = FindLineSeparators(";;;;;;;;");
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    ASSERT_EQ(ScanLine(bytes, separators), end) << bytes;
    const std::string_view line = std::string_view(bytes).substr(0, end);
    const LineSeparators expected = FindLineSeparators(line);
    ASSERT_EQ(separators.count, expected.count) << bytes;
    for (std::size_t k = 0; k < expected.count; ++k) {
      EXPECT_EQ(separators.at[k], expected.at[k]) << bytes;
    }
    EXPECT_EQ(separators.ascii, line.find('\xC9') == std::string::npos) << bytes;
  }
}

}  // namespace
}  // namespace kestrin
