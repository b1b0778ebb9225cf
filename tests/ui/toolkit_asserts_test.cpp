// The desktop suites' main installs the handler: a toolkit assertion anywhere in a
// test must fail that test, not open a message box that waits for a click.
#include "support/toolkit_asserts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/debug.h>

namespace {

TEST(toolkit_asserts, a_failed_assertion_fails_the_test_with_its_message) {
  EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("the window has no parent"), "the window has no parent");
  EXPECT_NONFATAL_FAILURE(wxASSERT(1 + 1 == 3), "1 + 1 == 3");
}

}  // namespace
