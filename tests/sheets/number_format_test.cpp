/*
 * Checks two ways of telling a date format from a number format: by reading the format code's
 * text, and by looking up the id of a built-in format. The first runs as a parameterised suite
 * over codes paired with their expected answers, the second as two loops over ids.
 */
#include "sheets/number_format.h"

#include <gtest/gtest.h>

namespace kestrin::sheets {
namespace {

struct FormatCase {
  const char* code;
  bool is_date;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.code; }

class FormatCodeTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCodeTest, tells_dates_from_numbers) {
  EXPECT_EQ(IsDateFormatCode(GetParam().code), GetParam().is_date) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    number_format, FormatCodeTest,
    ::testing::Values(FormatCase{"mm/dd/yyyy", true}, FormatCase{"d-mmm-yy", true},
                      FormatCase{"[$-409]mmmm d\", \"yyyy;@", true}, FormatCase{"[h]:mm:ss", true},
                      FormatCase{"[mm]", true}, FormatCase{"[Red]yyyy\\-mm\\-dd", true},
                      FormatCase{"hh:mm AM/PM", true},
                      // Letters inside quotes, escapes, brackets and padding are not dates.
                      FormatCase{"\"Day \"0", false}, FormatCase{"0\\d", false},
                      FormatCase{"[Red]0.00", false}, FormatCase{"[$-409]#,##0", false},
                      FormatCase{"[>=100]0;0.0", false}, FormatCase{"_(* #,##0_)", false},
                      FormatCase{"#,##0_s", false}, FormatCase{"General", false},
                      FormatCase{"0.00E+00", false}, FormatCase{"@", false},
                      FormatCase{"\"unclosed", false}, FormatCase{"[unclosed", false}));

TEST(number_format, built_in_dates_are_the_date_and_time_ids) {
  // Ids sit on both sides of a boundary: 13 fails and 14 passes, 22 passes and 23 fails, 58 passes
  // and 59 fails.
  for (std::uint32_t id : {14u, 17u, 22u, 27u, 36u, 45u, 47u, 50u, 58u}) {
    EXPECT_TRUE(IsBuiltInDateFormat(id)) << id;
  }
  for (std::uint32_t id : {0u, 1u, 3u, 13u, 23u, 37u, 44u, 48u, 49u, 59u, 164u}) {
    EXPECT_FALSE(IsBuiltInDateFormat(id)) << id;
  }
}

}  // namespace
}  // namespace kestrin::sheets
