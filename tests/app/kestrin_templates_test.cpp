// The dialogs' layout: every control where its template puts it, every text
// whole inside its rectangle, black on white.
#include "app/kestrin_templates.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <memory>
#include <string>

#include "app/AboutDlg.h"
#include "app/KestrinDlg.h"
#include "dialog_test_support.h"
#include "prepare/list_kinds.h"

namespace {

wxRect DialogUnitRect(const wxWindow& dialog, const TemplateControl& control) {
  return wxRect(dialog.ConvertDialogToPixels(wxPoint(control.x, control.y)),
                dialog.ConvertDialogToPixels(wxSize(control.cx, control.cy)));
}

std::string Describe(const TemplateControl& control) {
  return "control " + std::to_string(control.id) + " \"" + control.text + "\" at " +
         std::to_string(control.x) + "," + std::to_string(control.y);
}

// Every control's pixel rectangle is its dialog-unit rectangle converted, and
// the windows follow the template in the dialog's tab order.
void ExpectTemplateLayout(const wxWindow& dialog, const DialogTemplate& dialog_template,
                          const std::vector<wxWindow*>& windows) {
  ASSERT_EQ(windows.size(), dialog_template.controls.size());
  EXPECT_EQ(dialog.GetClientSize(),
            dialog.ConvertDialogToPixels(wxSize(dialog_template.cx, dialog_template.cy)));
  const wxWindowList& children = dialog.GetChildren();
  auto child = children.begin();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const TemplateControl& control = dialog_template.controls[i];
    SCOPED_TRACE(Describe(control));
    ASSERT_NE(windows[i], nullptr);
    EXPECT_EQ(windows[i]->GetRect(), DialogUnitRect(dialog, control));
    if (control.id != -1) {
      EXPECT_EQ(windows[i]->GetId(), control.id);
    }
    ASSERT_NE(child, children.end());
    EXPECT_EQ(*child, windows[i]) << "tab order";
    ++child;
  }
}

// Every text of the template is whole inside its rectangle: its wrapped
// lines are no wider and no taller than the control.
void ExpectTextsFit(const DialogTemplate& dialog_template, const std::vector<wxWindow*>& windows) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const auto* label = dynamic_cast<wxStaticText*>(windows[i]);
    if (label == nullptr) continue;
    SCOPED_TRACE(Describe(dialog_template.controls[i]));
    EXPECT_EQ(Unwrapped(label->GetLabel()), dialog_template.controls[i].text);
    wxClientDC dc(const_cast<wxStaticText*>(label));
    dc.SetFont(label->GetFont());
    const wxSize text = dc.GetMultiLineTextExtent(label->GetLabel());
    EXPECT_LE(text.x, label->GetSize().x) << label->GetLabel();
    EXPECT_LE(text.y, label->GetSize().y)
        << label->GetLabel() << "\n("
        << dc.GetTextExtent(wxString::FromUTF8(dialog_template.controls[i].text)).x
        << " pixels on one line, " << label->GetSize().x << " wide)";
  }
}

class MainDialogLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = std::make_unique<CKestrinDlg>();
    dialog_->Show();
    FlushEvents();
  }
  void TearDown() override {
    dialog_.reset();
    FlushEvents();
  }
  std::unique_ptr<CKestrinDlg> dialog_;
};

TEST_F(MainDialogLayout, every_control_covers_its_dialog_unit_rectangle_in_tab_order) {
  ExpectTemplateLayout(*dialog_, MainDialogTemplate(), dialog_->TemplateWindows());
}

TEST_F(MainDialogLayout, every_text_is_whole_inside_its_rectangle) {
  ExpectTextsFit(MainDialogTemplate(), dialog_->TemplateWindows());
}

TEST_F(MainDialogLayout, every_text_stands_black_on_white_in_a_small_sans_serif_font) {
  EXPECT_EQ(dialog_->GetBackgroundColour(), *wxWHITE);
  EXPECT_EQ(dialog_->GetFont().GetPointSize(), 8);
  EXPECT_EQ(dialog_->GetFont().GetFamily(), wxFONTFAMILY_SWISS);
  int texts = 0;
  for (wxWindow* window : dialog_->TemplateWindows()) {
    if (dynamic_cast<wxStaticText*>(window) == nullptr) continue;
    ++texts;
    SCOPED_TRACE(Unwrapped(window->GetLabel()));
    EXPECT_EQ(window->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(window->GetBackgroundColour(), *wxWHITE);
    // A text too wide for its rectangle may be a point smaller, never tiny.
    EXPECT_GE(window->GetFont().GetFractionalPointSize(), 7.0);
    EXPECT_LE(window->GetFont().GetFractionalPointSize(), 8.0);
  }
  EXPECT_EQ(texts, 19);
  EXPECT_EQ(dialog_->WhiteBrush().GetColour(), *wxWHITE);
}

// The instructions name the kinds of list the run takes, all and only those.
TEST(main_dialog_template, the_instructions_name_exactly_the_kinds_of_list) {
  std::string expected = "(";
  for (std::size_t i = 0; i < kestrin::kListKinds.size(); ++i) {
    if (i > 0) expected += i + 1 == kestrin::kListKinds.size() ? " or " : ", ";
    expected += "." + std::string(kestrin::kListKinds[i].extension);
  }
  expected += ")";
  int naming = 0;
  for (const TemplateControl& control : MainDialogTemplate().controls) {
    const std::string text = control.text;
    if (text.find(".txt") == std::string::npos || text.find(".csv") == std::string::npos) continue;
    ++naming;
    EXPECT_EQ(text, expected);
  }
  EXPECT_EQ(naming, 1);
}

TEST(about_box_layout, every_control_covers_its_rectangle_and_every_text_fits) {
  CAboutDlg about;
  about.Show();
  FlushEvents();
  ExpectTemplateLayout(about, AboutDialogTemplate(), about.TemplateWindows());
  ExpectTextsFit(AboutDialogTemplate(), about.TemplateWindows());
}

}  // namespace
