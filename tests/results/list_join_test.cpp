/*
 * Checks how a line of results is matched to the row of the prepared list it answers, and how the
 * answers are tallied. ListJoin looks for the account number first, then for TIN and name
 * together, using the values as sent. Rows that were not sent cannot be found.
 */
#include "results/list_join.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// A list as a preparation leaves it: rows sent (some with account numbers,
// one cleaned), one removed, one left out for its TIN.
PreparedList SmallList() {
  PreparedList list;
  list.Add(1, "1", "101010101", "ACME SUPPLY", "ACCT 7");
  list.MarkSent(0, "101010101", "ACME SUPPLY", "ACCT7");
  list.Add(2, "2", "202020202", "Jane Roe", "");
  list.Add(3, "1", "101010101", "ACME AGAIN", "");
  list.MarkSameTin(2, 0);
  list.Add(4, "2", "12345", "SHORT TIN", "");
  list.MarkRemoved(3, list.AddReason("removed by the TIN quality pass"));
  // Two payees the payer keeps under one account number.
  list.Add(5, "1", "303030303", "NORTH LLC", "SHARED");
  list.Add(6, "1", "404040404", "SOUTH LLC", "SHARED");
  // The name is split because a hex escape takes in every hex digit after it: the "e" written
  // directly behind \xA9 would become part of the escape.
  list.Add(7, "2", "505050505",
           "Ren\xC3\xA9"
           "e O'Dupont",
           "");
  list.MarkSent(6, "505050505", "Renee ODupont", "");
  // A text list's TIN written with hyphens goes as its nine digits.
  list.Add(8, "2", "412-55-0198", "JOHN DOE", "");
  list.MarkSent(7, "412550198", "JOHN DOE", "");
  return list;
}

struct FindCase {
  const char* what;
  const char* tin;
  const char* name;
  const char* account;
  // Zero-based index of the expected row, or kNone when nothing may match.
  std::uint32_t row;
};

void PrintTo(const FindCase& c, std::ostream* out) { *out << c.what; }

class ListJoinFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(ListJoinFindTest, finds_the_row_a_results_line_answers) {
  const FindCase& c = GetParam();
  const PreparedList list = SmallList();
  const ListJoin join(list);
  EXPECT_EQ(join.Find(c.tin, c.name, c.account), c.row);
}

constexpr std::uint32_t kNone = ListJoin::kNoRow;

// SHARED belongs to rows 4 and 5: TIN 404040404 picks row 5, and a TIN of neither falls back to
// row 4. The unknown account NOPE does not end the search, which goes on by TIN and name. "ACME
// AGAIN" has the TIN of row 0 but another name, so it must not be credited to that row.
INSTANTIATE_TEST_SUITE_P(
    list_join, ListJoinFindTest,
    ::testing::Values(
        FindCase{"by the account number as sent", "101010101", "OTHER NAME", "ACCT7", 0},
        FindCase{"by the account number, whatever the TIN", "999999999", "X", "ACCT7", 0},
        FindCase{"an account shared by two: the one with the TIN", "404040404", "X", "SHARED", 5},
        FindCase{"an account shared by two, no TIN of theirs: the first", "1", "X", "SHARED", 4},
        FindCase{"an account no row was sent with: by TIN and name", "202020202", "Jane Roe",
                 "NOPE", 1},
        FindCase{"by TIN and name", "202020202", "Jane Roe", "", 1},
        FindCase{"by the TIN as sent", "412550198", "JOHN DOE", "", 7},
        FindCase{"never by the TIN as listed", "412-55-0198", "JOHN DOE", "", kNone},
        FindCase{"the name in other letters' case and with blanks", "202020202", " JANE ROE ", "",
                 1},
        FindCase{"the name as sent, not as listed", "505050505", "Renee ODupont", "", 6},
        FindCase{"the name as listed is not what was sent", "505050505",
                 "Ren\xC3\xA9"
                 "e O'Dupont",
                 "", kNone},
        FindCase{"the TIN with another name", "202020202", "JOHN ROE", "", kNone},
        FindCase{"a row left out for its TIN is never found", "101010101", "ACME AGAIN", "", kNone},
        FindCase{"a removed row is never found", "12345", "SHORT TIN", "", kNone},
        FindCase{"a TIN the list does not have", "909090909", "ACME SUPPLY", "", kNone}));

TEST(list_join, counts_rows_not_sent_rows_not_answered_and_lines_without_a_row) {
  const PreparedList list = SmallList();
  ListJoin join(list);
  join.Answer(0, 3);
  join.Answer(0, 5);  // a second answer to the same row: the first is kept
  // Code 0 is a real answer, so a row without one has to read as -1 and not as 0.
  join.Answer(6, 0);
  join.Answer(7, 0);
  join.CountLineWithoutRow();
  EXPECT_EQ(join.answer(0), 3);
  EXPECT_EQ(join.answer(1), -1);
  // Of eight rows, 2 and 3 were not sent. Rows 0, 6 and 7 are answered, which leaves three of the
  // six sent; the repeated answer to row 0 is not counted again.
  const JoinCounts counts = join.counts();
  EXPECT_EQ(counts.list_rows, 8u);
  EXPECT_EQ(counts.rows_not_sent, 2u);
  EXPECT_EQ(counts.rows_without_result, 3u);  // Jane Roe, North and South
  EXPECT_EQ(counts.lines_without_list_row, 1u);
}

}  // namespace
}  // namespace kestrin
