#include "results/result_fields.h"

#include <gtest/gtest.h>

#include "common/text/text_fields.h"

namespace kestrin {
namespace {

struct ResultLineCase {
  const char* line;
  const char* type;
  const char* tin;
  const char* name;
  const char* code;
  const char* account = "";
};

void PrintTo(const ResultLineCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class ResultFieldsTest : public ::testing::TestWithParam<ResultLineCase> {};

TEST_P(ResultFieldsTest, cuts_type_tin_name_and_code) {
  const ResultLineCase& c = GetParam();
  const LineFieldViews fields = CutLineViews(c.line);
  EXPECT_EQ(fields.type, c.type);
  EXPECT_EQ(fields.tin, c.tin);
  EXPECT_EQ(GetResultNameField(c.line), c.name);
  EXPECT_EQ(GetResultCodeField(c.line), c.code);
  EXPECT_EQ(GetResultAccountField(c.line), c.account);
}

INSTANTIATE_TEST_SUITE_P(
    result_fields, ResultFieldsTest,
    ::testing::Values(
        ResultLineCase{"1;101010101;ACME SUPPLY;0", "1", "101010101", "ACME SUPPLY", "0"},
        // Five fields: the fourth is the account number, the last the code.
        ResultLineCase{"1;101010101;ACME SUPPLY;ACCT7;0", "1", "101010101", "ACME SUPPLY", "0",
                       "ACCT7"},
        ResultLineCase{"2;202020202;JANE ROE;3;", "2", "202020202", "JANE ROE", "", "3"},
        ResultLineCase{"3;303030303;A;;7", "3", "303030303", "A", "7", ""},
        // A sixth field stays part of the code, which then matches nothing.
        ResultLineCase{"3;303030303;A;7;0;EXTRA", "3", "303030303", "A", "0;EXTRA", "7"},
        // Exactly two ";": no third, so no name and the whole line as code.
        ResultLineCase{"1;101010101;ACME", "1", "101010101", "", "1;101010101;ACME"},
        // Exactly one ";": the third search finds it again.
        ResultLineCase{"ACME;0", "A", "", "ACME", "0"}, ResultLineCase{";5", ";", "", "", "5"},
        ResultLineCase{"7;", "7", "", "7", ""},
        // No ";" at all: the whole line is the code.
        ResultLineCase{"4", "4", "", "", "4"}, ResultLineCase{"", "", "", "", ""},
        ResultLineCase{";;;", ";", "", "", ""}, ResultLineCase{"1;;;0", "1", "", "", "0"},
        ResultLineCase{"1;101010101;;0 ", "1", "101010101", "", "0 "},
        // The name keeps its blanks; the TIN rule ignores a ";" at position 0.
        ResultLineCase{";101010101; A B ;2", ";", " A B ", " A B ", "2"}));

}  // namespace
}  // namespace kestrin
