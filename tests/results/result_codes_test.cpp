#include "results/result_codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "results/summary_sheet.h"

namespace kestrin {
namespace {

// What the clerk reads in NEXT STEP for each code, and which codes the
// follow-up sheet lists: the service's codes 1 to 5, each with something to
// do; a match says there is nothing to do, or which type to use.
TEST(result_codes, each_code_has_its_next_step_and_only_1_to_5_need_following_up) {
  const struct {
    int code;
    const char* next_step;
    bool follow_up;
  } cases[] = {
      {0, "Matched: nothing to do", false},
      {1, "Check the TIN: missing or not nine digits (a lost leading zero?)", true},
      {2, "TIN never issued: ask the payee for a corrected W-9", true},
      {3,
       "Name and TIN do not match: check the legal name (not a DBA) and the name order, or ask "
       "for a W-9",
       true},
      {4, "Invalid request: check the line's characters and send it again", true},
      {5, "Duplicate request: use the answer to the first one", true},
      {6, "Matched as an SSN: use that type (2)", false},
      {7, "Matched as an EIN: use that type (1)", false},
      {8, "Matched as both an SSN and an EIN: nothing to do", false},
  };
  ASSERT_EQ(std::size(cases), kResultCodes.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(kResultCodes[static_cast<std::size_t>(c.code)].next_step, c.next_step);
    EXPECT_EQ(NeedsFollowUp(c.code), c.follow_up);
    EXPECT_EQ(NeedsFollowUp(c.code), !IsMatch(c.code));
    EXPECT_EQ(c.follow_up, kResultCodes[static_cast<std::size_t>(c.code)].fill == ResultFill::kRed);
  }
  EXPECT_FALSE(NeedsFollowUp(-1));
  EXPECT_FALSE(NeedsFollowUp(9));
}

// The chart's axis counts whole lines in steps of 1, 2 or 5 times a power of
// ten, at most ten of them.
TEST(result_codes, the_charts_axis_steps_by_whole_lines) {
  const struct {
    std::size_t most;
    double step;
  } cases[] = {{0, 1},      {1, 1},      {3, 1},           {10, 1},          {11, 2},   {20, 2},
               {21, 5},     {50, 5},     {51, 10},         {100, 10},        {101, 20}, {999, 100},
               {1000, 100}, {1001, 200}, {700000, 100000}, {1000000, 100000}};
  for (const auto& c : cases) {
    EXPECT_EQ(WholeLinesStep(c.most), c.step) << c.most;
  }
}

// One match rate for the window, kestrin-cli and the summary sheet: codes
// 0, 6, 7 and 8 over every line, the lines without a code among them.
TEST(result_codes, the_match_rate_counts_codes_0_6_7_and_8_over_every_line) {
  const struct {
    std::vector<int> codes;
    std::optional<double> rate;
    const char* percent;
  } cases[] = {
      {{}, std::nullopt, ""},
      {{0, 6, 7, 8}, 1.0, "100.0%"},
      {{1, 2, 3, 4, 5, -1}, 0.0, "0.0%"},
      {{0, 0, 0, 0, 0, 0, 0, 1}, 0.875, "87.5%"},
      {{0, 3, -1}, 1.0 / 3, "33.3%"},
      {{8, 8, 5}, 2.0 / 3, "66.7%"},
  };
  for (const auto& c : cases) {
    ResultCounts counts;
    for (const int code : c.codes) counts.Add(code);
    EXPECT_EQ(MatchRate(counts), c.rate) << c.percent;
    EXPECT_EQ(MatchRatePercent(counts), c.percent);
  }
}

}  // namespace
}  // namespace kestrin
