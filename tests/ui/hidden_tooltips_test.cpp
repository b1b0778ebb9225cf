#include "ui/hidden_tooltips.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/panel.h>

#include "wx_fixture.h"

namespace {

// While a box shows, no control of the window underneath shows a tooltip;
// they have theirs back afterwards, and one that went meanwhile is no harm.
TEST_F(WindowTest, tooltips_are_taken_away_and_given_back) {
  auto* panel = new wxPanel(frame_);
  auto* inner = new wxButton(panel, wxID_ANY, "Run");
  auto* gone = new wxButton(frame_, wxID_ANY, "Gone");
  auto* bare = new wxButton(frame_, wxID_ANY, "Bare");
  inner->SetToolTip("Check the list");
  gone->SetToolTip("Goes away");
  {
    const HiddenToolTips hidden(*frame_);
    EXPECT_EQ(inner->GetToolTip(), nullptr);
    EXPECT_EQ(gone->GetToolTip(), nullptr);
    delete gone;
  }
  EXPECT_EQ(inner->GetToolTipText(), "Check the list");
  EXPECT_EQ(bare->GetToolTip(), nullptr) << "none given where there was none";
}

}  // namespace
