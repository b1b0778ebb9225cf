#include "prepare/name_control.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct ControlCase {
  const char* name;  // as sent
  const char* type;
  const char* control;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
  *out << '"' << c.name << "\" type " << c.type;
}

class NameControlTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(NameControlTest, is_what_the_service_derives) {
  EXPECT_EQ(NameControl(GetParam().name, GetParam().type).view(), GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(
    name_control, NameControlTest,
    ::testing::Values(
        // An SSN: the first four letters of the last name, the last word that
        // is not a suffix.
        ControlCase{"JOHN A SMITH", "2", "SMIT"}, ControlCase{"Jane Doe", "2", "DOE"},
        ControlCase{"JOHN SMITH JR", "2", "SMIT"}, ControlCase{"JOHN SMITH JR III", "2", "SMIT"},
        ControlCase{"MR JOHN DOE", "2", "DOE"}, ControlCase{"SMITH JOHN", "2", "JOHN"},
        ControlCase{"JOHN SMITH-JONES", "2", "SMIT"}, ControlCase{"MARY LI-SMITH", "2", "LI"},
        ControlCase{"JOHN OBRIEN", "2", "OBRI"}, ControlCase{"CHER", "2", "CHER"},
        ControlCase{"JR", "2", "JR"}, ControlCase{"JOHN SMITH 3", "2", "SMIT"},
        ControlCase{"JOHN -SMITH", "2", "SMIT"}, ControlCase{"JOHN SMITH -", "2", "SMIT"},
        ControlCase{"A  B", "2", "B"}, ControlCase{"", "2", ""}, ControlCase{"& 9", "2", ""},
        // An EIN or an unknown type: the first four characters without
        // spaces, "THE" skipped unless one word follows it.
        ControlCase{"ACME SUPPLY CO", "1", "ACME"}, ControlCase{"A B C D E", "1", "ABCD"},
        ControlCase{"THE ACME CO", "1", "ACME"}, ControlCase{"The Acme Co", "3", "ACME"},
        ControlCase{"THE HOME", "1", "THEH"}, ControlCase{"THE", "1", "THE"},
        ControlCase{"THEATRE GROUP", "1", "THEA"}, ControlCase{"A&B TRADERS", "1", "A&BT"},
        ControlCase{"3M CO", "1", "3MCO"}, ControlCase{"AT-HOME CARE", "3", "AT-H"},
        ControlCase{"JOHN SMITH", "3", "JOHN"}, ControlCase{"", "1", ""}));

}  // namespace
}  // namespace kestrin
