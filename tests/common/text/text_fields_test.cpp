#include "common/text/text_fields.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kestrin
