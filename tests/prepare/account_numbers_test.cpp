/*
 * Checks that CleanAccount keeps only the ASCII letters and digits of an account number, at most
 * 20 of them, and reports the row just when that changes it. Each case fills one row, cleans it in
 * place and compares the account, the report and the name stored beside it.
 */
#include "prepare/account_numbers.h"

#include <gtest/gtest.h>

#include "payee_rows_for_tests.h"
#include "report_lines.h"

namespace kestrin {
namespace {

using testing::LinesOf;
using Lines = std::vector<std::string>;

struct AccountCase {
  const char* given;
  const char* sent;
  Lines lines;  // what the report says of the row (line 1)
};

void PrintTo(const AccountCase& c, std::ostream* out) { *out << '"' << c.given << '"'; }

class AccountTest : public ::testing::TestWithParam<AccountCase> {};

TEST_P(AccountTest, sends_letters_and_digits_and_says_so_when_that_differs) {
  const AccountCase& c = GetParam();
  PayeeRows rows;
  ASSERT_TRUE(rows.Append(
      {.type = "1", .tin = "101010101", .name = "ACME", .account = c.given, .line = 1}));
  Report report;
  // The row is given by its index, from 0, while the report names it by its own line number, 1.
  CleanAccount(report, rows, 0);
  EXPECT_EQ(rows.account(0), c.sent);
  EXPECT_EQ(LinesOf(report), c.lines);
  EXPECT_EQ(rows.name(0), "ACME");  // the texts after it are untouched
}

// Twenty characters pass whole and without a line; of twenty-one the last is cut, and the line
// shows both numbers. When nothing is left, as with "#/-", the line has a wording of its own.
INSTANTIATE_TEST_SUITE_P(
    account_numbers, AccountTest,
    ::testing::Values(
        AccountCase{"", "", {}}, AccountCase{"ACCT7", "ACCT7", {}},
        AccountCase{"12345678901234567890", "12345678901234567890", {}},
        AccountCase{"ACCT 7", "ACCT7", {"Line 1 - Account number (ACCT 7) sent as ACCT7"}},
        AccountCase{"A-1/B.2", "A1B2", {"Line 1 - Account number (A-1/B.2) sent as A1B2"}},
        AccountCase{"123456789012345678901",
                    "12345678901234567890",
                    {"Line 1 - Account number (123456789012345678901) sent as "
                     "12345678901234567890"}},
        // Letters other than ASCII are no letters the service takes.
        AccountCase{"N\u00DAM 9", "NM9", {"Line 1 - Account number (N\u00DAM 9) sent as NM9"}},
        AccountCase{"#/-",
                    "",
                    {"Line 1 - Account number (#/-) has no letters or digits: sent without one"}}));

}  // namespace
}  // namespace kestrin
