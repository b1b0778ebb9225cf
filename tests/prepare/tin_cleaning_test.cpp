#include "prepare/tin_cleaning.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

TEST(tin_cleaning, tin_type_counts_hyphens) {
  EXPECT_EQ(TinTypeFromDashes("123456789"), "3");
  EXPECT_EQ(TinTypeFromDashes(" 12-3456789 "), "1");
  EXPECT_EQ(TinTypeFromDashes("123-45-6789"), "2");
  EXPECT_EQ(TinTypeFromDashes("1-2-3-4"), "3");
  EXPECT_EQ(TinTypeFromDashes(""), "3");
}

// A sheet's TIN loses its hyphens and spaces, whatever else it holds: what
// is left is the passes' to judge.
TEST(tin_cleaning, a_sheets_tin_loses_its_hyphens_and_spaces) {
  const struct {
    const char* cell;
    const char* tin;
  } cases[] = {{"12-3456789", "123456789"},
               {"123-45-6789", "123456789"},
               {" 123 45 6789 ", "123456789"},
               {"\t12-34 56\n", "123456"},
               {"12-34A567", "1234A567"},
               {" - ", ""},
               {"", ""},
               {"1.23457E+08", "1.23457E+08"}};
  for (const auto& c : cases) EXPECT_EQ(CleanSheetTin(c.cell), c.tin) << '"' << c.cell << '"';
}

// A text list's TIN is sent as its digits only when hyphens or spaces stand
// between exactly nine of them.
TEST(tin_cleaning, a_text_lists_tin_is_its_digits_only_when_nine_are_separated) {
  const struct {
    const char* tin;
    const char* digits;  // null: sent as the list holds it
  } cases[] = {{"412-55-0198", "412550198"},
               {"412 55 0198", "412550198"},
               {"12-3456789", "123456789"},
               {"-412550198-", "412550198"},
               {"412550198", nullptr},
               {"412-55-019", nullptr},
               {"412-55-01988", nullptr},
               {"412-55-O198", nullptr},
               {"", nullptr},
               {"--", nullptr}};
  for (const auto& c : cases) {
    std::array<char, kTinDigits> digits{};
    const bool separated = DigitsOfSeparatedTin(c.tin, digits);
    EXPECT_EQ(separated, c.digits != nullptr) << c.tin;
    if (separated && c.digits != nullptr) {
      EXPECT_EQ(std::string(digits.data(), digits.size()), c.digits) << c.tin;
    }
  }
}

}  // namespace
}  // namespace kestrin
