/*
 * Checks NeverIssuedReasons, which takes a kind of TIN and nine digits and returns a reason for
 * each numbering rule the digits break, or none. SSNs are judged by area, group and serial (three,
 * two and four digits), EINs by their first two digits. Texts turns the reasons into plain
 * strings, so the cases compare wording and order as well as number.
 */
#include "prepare/tin_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrin {
namespace {

using Reasons = std::vector<std::string>;

// The reasons as the report writes them.
Reasons Texts(const TinReasons& reasons) {
  Reasons texts;
  for (const TinReason& reason : reasons) {
    // The three parts are joined with nothing between them, so any space has to be inside the
    // parts.
    texts.push_back(std::string(reason.before) + std::string(reason.digits) +
                    std::string(reason.after));
  }
  return texts;
}

// An empty reasons list means the TIN breaks no rule; otherwise the order of the reasons counts.
struct RuleCase {
  TinKind kind;
  const char* tin;
  Reasons reasons;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << (c.kind == TinKind::kSsn ? "SSN " : "EIN ") << c.tin;
}

class TinRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TinRulesTest, names_every_rule_broken) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(Texts(NeverIssuedReasons(c.kind, c.tin)), c.reasons);
}

// Ends in a space so that a case can append the two-digit group, as in kNotItin + "66".
const std::string kNotItin =
    "an area from 900 is issued only as an ITIN or ATIN, and neither has the group ";

// The cases sit on both sides of each limit: areas 665 and 667 around 666, area 899 below 900,
// groups 49 and 50, 65 and 66, 69 and 70, 88 and 89. One TIN can break two rules: 900001234 has
// group 00, which is reported first as a group and then as no ITIN or ATIN group.
INSTANTIATE_TEST_SUITE_P(
    ssn, TinRulesTest,
    ::testing::Values(
        RuleCase{TinKind::kSsn, "001010001", {}},
        RuleCase{TinKind::kSsn, "000123456", {"the area 000 is never issued"}},
        RuleCase{TinKind::kSsn, "666123456", {"the area 666 is never issued"}},
        RuleCase{TinKind::kSsn, "665123456", {}}, RuleCase{TinKind::kSsn, "667123456", {}},
        RuleCase{TinKind::kSsn, "123001234", {"the group 00 is never issued"}},
        RuleCase{TinKind::kSsn, "123010000", {"the serial 0000 is never issued"}},
        RuleCase{TinKind::kSsn,
                 "000000001",
                 {"the area 000 is never issued", "the group 00 is never issued"}},
        RuleCase{TinKind::kSsn, "899991234", {}},
        // Area 900-999: ITIN groups 50-65, 70-88, 90-92, 94-99;
        // ATIN group 93.
        RuleCase{TinKind::kSsn, "900501234", {}}, RuleCase{TinKind::kSsn, "999651234", {}},
        RuleCase{TinKind::kSsn, "950661234", {kNotItin + "66"}},
        RuleCase{TinKind::kSsn, "950691234", {kNotItin + "69"}},
        RuleCase{TinKind::kSsn, "950701234", {}}, RuleCase{TinKind::kSsn, "950881234", {}},
        RuleCase{TinKind::kSsn, "950891234", {kNotItin + "89"}},
        RuleCase{TinKind::kSsn, "950901234", {}}, RuleCase{TinKind::kSsn, "950931234", {}},
        RuleCase{TinKind::kSsn, "950991234", {}},
        RuleCase{TinKind::kSsn, "900491234", {kNotItin + "49"}},
        RuleCase{TinKind::kSsn, "912121234", {kNotItin + "12"}},
        RuleCase{TinKind::kSsn, "900001234", {"the group 00 is never issued", kNotItin + "00"}}));

// Every prefix from 00 to 99 against the IRS's list of assigned prefixes.
TEST(tin_rules, ein_prefixes_are_those_the_irs_assigns) {
  // The exceptions are listed, so a prefix absent from here is expected to be accepted.
  const std::vector<int> never = {0, 7, 8, 9, 17, 18, 19, 28, 29, 49, 69, 70, 78, 79, 89, 96, 97};
  for (int prefix = 0; prefix < 100; ++prefix) {
    // Room for two prefix digits, seven more and the terminating null. The %02d keeps the leading
    // zero, so 7 becomes "071234567" and not an eight-digit text.
    char tin[10];
    std::snprintf(tin, sizeof tin, "%02d1234567", prefix);
    const bool assigned = std::find(never.begin(), never.end(), prefix) == never.end();
    const Reasons reasons = Texts(NeverIssuedReasons(TinKind::kEin, tin));
    if (assigned) {
      EXPECT_TRUE(reasons.empty()) << tin;
    } else {
      EXPECT_EQ(reasons,
                (Reasons{"the prefix " + std::string(tin, 2) + " is not one the IRS assigns"}))
          << tin;
    }
  }
}

// Each TIN would give a reason under the other kind, so applying the wrong set of rules makes a
// check fail.
TEST(tin_rules, ssn_rules_do_not_judge_eins_and_the_other_way_round) {
  // Area 666 and group 00 break SSN rules only; prefix 66 is assigned.
  EXPECT_TRUE(NeverIssuedReasons(TinKind::kEin, "666001234").empty());
  // Prefix 07 breaks the EIN rule only; area 070 is an SSN area.
  EXPECT_TRUE(NeverIssuedReasons(TinKind::kSsn, "070101234").empty());
}

}  // namespace
}  // namespace kestrin
