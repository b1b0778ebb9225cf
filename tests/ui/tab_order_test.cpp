/*
 * Checks that FindTabStop passes over a static text and a disabled control, wraps around at the
 * ends, and answers with the parent when no other sibling can take the focus. The controls belong
 * to the fixture's frame, which destroys them after each test.
 */
#include "ui/tab_order.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "wx_fixture.h"

namespace {

using TabOrderTest = WindowTest;

TEST_F(TabOrderTest, steps_over_windows_that_take_no_focus_and_wraps_around) {
  auto* first = new wxTextCtrl(frame_, wxID_ANY);
  new wxStaticText(frame_, wxID_ANY, "label");
  auto* off = new wxTextCtrl(frame_, wxID_ANY);
  off->Disable();
  auto* last = new wxTextCtrl(frame_, wxID_ANY);

  EXPECT_EQ(FindTabStop(first, true), last);
  EXPECT_EQ(FindTabStop(last, true), first);
  EXPECT_EQ(FindTabStop(first, false), last);
  EXPECT_EQ(FindTabStop(last, false), first);
}

TEST_F(TabOrderTest, a_window_alone_sends_the_focus_to_its_parent) {
  auto* only = new wxTextCtrl(frame_, wxID_ANY);
  new wxStaticText(frame_, wxID_ANY, "label");
  EXPECT_EQ(FindTabStop(only, true), frame_);
}

}  // namespace
