/*
 * Tests the self-painted push button and its themed variant: hover, press, click, focus,
 * mnemonics, colours and the painted pixels. Most input is made up and sent to the button's
 * handlers, so no real pointer is needed. Painting is checked by drawing into a bitmap and reading
 * pixels back. What DrawItem paints comes from two sources, the item state passed in and what the
 * button remembers, such as hovering, so paint tests set up both. The themed tests put a counting
 * helper between the button and the theme.
 */
#include "ui/BtnST.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <functional>

#include "support/toolkit_accessibility.h"
#include "ui/draw_3d_rect.h"
#include "wx_fixture.h"

namespace {

// Read anew on each call, so an expected value follows the theme in use at that moment.
wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

// A button whose idea of the application being active the test sets.
template <class Base>
class Testable : public Base {
 public:
  using Base::Base;
  // Starts as true, so the tests do not depend on which program the desktop has in front.
  bool active = true;
  // Counts requests to repaint, not paintings: the toolkit may merge several into one.
  int refreshes = 0;
  using Base::GetStateColor;
  using Base::NextTabStop;
  using Base::SetStateColor;

  void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
    ++refreshes;
    Base::Refresh(erase, rect);
  }

 protected:
  // The button asks this before it highlights, which lets a test switch the application to the
  // background without touching the desktop.
  bool IsApplicationActive() const override { return active; }
};
using TestButton = Testable<CButtonST>;
using TestXPButton = Testable<CXPStyleButtonST>;

class ButtonTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The tests rely on this size: with 80 by 30 pixels, (5, 5) lies on the button and (200, 5)
    // outside it.
    button_ = new TestButton(frame_, 3664, "Run", wxPoint(10, 10), wxSize(80, 30));
    button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      ++clicks_;
      // Checked on each click, so a command with a wrong id fails the test that caused it.
      EXPECT_EQ(event.GetId(), 3664);
    });
  }
  // Coordinates are relative to the button. `left` tells whether the left mouse button is held
  // during the move, which makes it a drag.
  void Move(int x, int y, bool left = false) { SendMouse(button_, wxEVT_MOTION, x, y, left); }
  void Down(int x, int y) { SendMouse(button_, wxEVT_LEFT_DOWN, x, y, true); }
  void Up(int x, int y) { SendMouse(button_, wxEVT_LEFT_UP, x, y, false); }

  TestButton* button_ = nullptr;
  int clicks_ = 0;
};

// There are six colours, so 5 is the last index. A refused index must change nothing and ask for
// no repaint, even with the last argument true.
TEST_F(ButtonTest, set_state_color_refuses_indices_from_six) {
  const wxColour before = button_->GetStateColor(CButtonST::TextHot);
  EXPECT_EQ(button_->SetStateColor(6, *wxWHITE, true), CButtonST::BTNST_INVALIDINDEX);
  EXPECT_EQ(button_->SetStateColor(255, *wxWHITE, true), CButtonST::BTNST_INVALIDINDEX);
  EXPECT_EQ(button_->refreshes, 0);
  EXPECT_EQ(button_->SetStateColor(CButtonST::TextFocused, *wxRED, false), CButtonST::BTNST_OK);
  EXPECT_EQ(button_->GetStateColor(CButtonST::TextFocused), *wxRED);
  EXPECT_EQ(button_->GetStateColor(CButtonST::TextHot), before);
}

TEST_F(ButtonTest, the_state_colours_start_as_the_system_colours) {
  EXPECT_EQ(button_->GetStateColor(CButtonST::FaceHot), Sys(wxSYS_COLOUR_BTNFACE));
  EXPECT_EQ(button_->GetStateColor(CButtonST::FaceNormal), Sys(wxSYS_COLOUR_BTNFACE));
  EXPECT_EQ(button_->GetStateColor(CButtonST::TextNormal), Sys(wxSYS_COLOUR_BTNTEXT));
}

// One repaint when the highlight starts and one when it ends, none between. It ends either by a
// move to a place outside or by the leave event.
TEST_F(ButtonTest, hover_starts_over_the_button_and_ends_when_the_pointer_leaves) {
  Move(5, 5);
  EXPECT_TRUE(button_->IsHovering());
  EXPECT_EQ(button_->refreshes, 1);
  // Moves within the hovered button repaint nothing.
  Move(6, 6);
  Move(40, 20);
  EXPECT_TRUE(button_->IsHovering());
  EXPECT_EQ(button_->refreshes, 1);
  Move(200, 5);
  EXPECT_FALSE(button_->IsHovering());
  EXPECT_EQ(button_->refreshes, 2);
  Move(5, 5);
  SendMouse(button_, wxEVT_LEAVE_WINDOW, 90, 5);
  EXPECT_FALSE(button_->IsHovering());
}

TEST_F(ButtonTest, losing_the_focus_or_the_capture_ends_the_highlight) {
  Move(5, 5);
  // Sent without a real change of focus; the pointer is still over the button, so only this event
  // can have ended the highlight.
  wxFocusEvent lost(wxEVT_KILL_FOCUS, button_->GetId());
  lost.SetEventObject(button_);
  button_->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(button_->IsHovering());

  Move(5, 5);
  Down(5, 5);
  // Losing the capture in mid-press cancels the press: the release that follows must not click.
  wxMouseCaptureLostEvent cancelled(button_->GetId());
  cancelled.SetEventObject(button_);
  button_->GetEventHandler()->ProcessEvent(cancelled);
  EXPECT_FALSE(button_->IsHovering());
  EXPECT_FALSE(button_->IsPushed());
  // The event is made up and takes no capture away by itself, so what the button still holds is
  // given back here.
  if (button_->HasCapture()) button_->ReleaseMouse();
  Up(5, 5);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, entering_over_the_button_highlights_like_a_move) {
  SendMouse(button_, wxEVT_ENTER_WINDOW, 5, 5);
  EXPECT_TRUE(button_->IsHovering());
}

TEST_F(ButtonTest, a_drag_entering_from_outside_does_not_highlight) {
  // The button was pressed somewhere else, so this drag is not aimed at this button.
  Move(5, 5, /*left=*/true);
  EXPECT_FALSE(button_->IsHovering());
}

TEST_F(ButtonTest, an_inactive_application_gets_no_highlight_and_loses_it_at_the_next_move) {
  button_->active = false;
  Move(5, 5);
  EXPECT_FALSE(button_->IsHovering());
  button_->active = true;
  Move(5, 5);
  ASSERT_TRUE(button_->IsHovering());
  // Going inactive sends the button nothing here. It finds out at the next move, even one that
  // stays over it.
  button_->active = false;
  Move(6, 6);
  EXPECT_FALSE(button_->IsHovering());
}

TEST_F(ButtonTest, press_and_release_over_the_button_clicks_once) {
  Move(5, 5);
  Down(5, 5);
  EXPECT_TRUE(button_->IsPushed());
  // The item state is what painting goes by, so it has to show the press as well as IsPushed does.
  EXPECT_TRUE(button_->GetItemState() & CButtonST::ODS_SELECTED);
  Up(5, 5);
  EXPECT_FALSE(button_->IsPushed());
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, dragging_off_ends_the_highlight_and_releasing_outside_does_not_click) {
  Move(5, 5);
  Down(5, 5);
  // The press is not over yet, only suspended: coming back with the button held pushes it in
  // again.
  Move(200, 5, /*left=*/true);
  EXPECT_FALSE(button_->IsHovering());
  EXPECT_FALSE(button_->IsPushed());
  // Back over the button while held: pushed again, but not highlighted.
  Move(5, 5, /*left=*/true);
  EXPECT_TRUE(button_->IsPushed());
  EXPECT_FALSE(button_->IsHovering());
  // Off the button again before the release, so the second push must not count either.
  Move(200, 5, /*left=*/true);
  Up(200, 5);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, a_double_click_gives_a_second_ordinary_click) {
  Down(5, 5);
  Up(5, 5);
  // The toolkit reports the second press of a quick pair as a double click and not as a press.
  // Without handling it, quick clicking would lose every other click.
  SendMouse(button_, wxEVT_LEFT_DCLICK, 5, 5, true);
  EXPECT_TRUE(button_->IsPushed());
  Up(5, 5);
  EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, space_pushes_and_its_release_clicks) {
  // Space works like the mouse: down pushes, up clicks. Hence no click may come between the two.
  SendKey(button_, wxEVT_KEY_DOWN, WXK_SPACE);
  EXPECT_TRUE(button_->IsPushed());
  EXPECT_EQ(clicks_, 0);
  SendKey(button_, wxEVT_KEY_UP, WXK_SPACE);
  EXPECT_FALSE(button_->IsPushed());
  EXPECT_EQ(clicks_, 1);
}

// Enter acts like Space on a focused button, default or not.
TEST_F(ButtonTest, enter_and_keypad_enter_click_the_button_default_or_not) {
  // Unlike Space, Enter clicks as soon as it goes down, with no key-up needed.
  SendKey(button_, wxEVT_KEY_DOWN, WXK_RETURN);
  EXPECT_EQ(clicks_, 1);
  SendKey(button_, wxEVT_KEY_DOWN, WXK_NUMPAD_ENTER);
  EXPECT_EQ(clicks_, 2);
  button_->SetDefaultButton(true);
  SendKey(button_, wxEVT_KEY_DOWN, WXK_RETURN);
  EXPECT_EQ(clicks_, 3);
  // Another key must not click, even on the default button.
  SendKey(button_, wxEVT_KEY_DOWN, WXK_TAB);
  EXPECT_EQ(clicks_, 3);
}

// A dotted rectangle 3 pixels inside the edge shows the keyboard's focus;
// none when the state says the focus came by a click, none unfocused.
TEST_F(ButtonTest, keyboard_focus_draws_a_dotted_rectangle_inside_the_edge) {
  const wxSize size = button_->GetSize();
  auto render = [&](unsigned state) {
    wxBitmap bitmap(size.x, size.y, 24);
    {
      // The inner block ends the DC's life first: a bitmap must not be read while a DC still has
      // it selected.
      wxMemoryDC dc(bitmap);
      dc.SetFont(button_->GetFont());
      button_->DrawItem(dc, wxRect(size), state);
    }
    return bitmap.ConvertToImage();
  };
  // Count dark pixels along the rectangle's top edge, left of the caption.
  auto dark_on_top_edge = [&](const wxImage& image) {
    // Looks along row 3, where the rectangle's top edge lies. At a width of 80 that is columns 3
    // to 76, 74 pixels; a dotted line must darken more than 18 of them but not all.
    int dark = 0;
    for (int x = 3; x < size.x - 3; ++x) dark += image.GetRed(x, 3) < 100;
    return dark;
  };
  const wxImage focused = render(CButtonST::ODS_FOCUS);
  EXPECT_GT(dark_on_top_edge(focused), (size.x - 6) / 4) << "a dotted line";
  EXPECT_LT(dark_on_top_edge(focused), size.x - 6) << "dotted, not solid";
  EXPECT_EQ(dark_on_top_edge(render(0)), 0);
  EXPECT_EQ(dark_on_top_edge(render(CButtonST::ODS_FOCUS | CButtonST::ODS_NOFOCUSRECT)), 0);
}

// The item state asks for no rectangle after a click gives the focus, and
// for one as soon as a key is pressed on the button.
TEST_F(ButtonTest, a_click_gives_focus_without_the_rectangle_until_a_key) {
  auto* other = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(200, 10));
  // The focus starts elsewhere, so that the click is what brings it to the button.
  other->SetFocus();
  FlushEvents();
  SendMouse(button_, wxEVT_LEFT_DOWN, 5, 5, true);
  SendMouse(button_, wxEVT_LEFT_UP, 5, 5);
  // Focus may reach the button late or not at all in a test, so its arrival is sent by hand after
  // the click.
  wxFocusEvent gained(wxEVT_SET_FOCUS, button_->GetId());
  gained.SetEventObject(button_);
  button_->GetEventHandler()->ProcessEvent(gained);
  EXPECT_NE(button_->GetItemState() & CButtonST::ODS_NOFOCUSRECT, 0u);
  // A key press shows that the keyboard is in use, and from then on the rectangle is wanted.
  SendKey(button_, wxEVT_KEY_DOWN, WXK_SPACE);
  SendKey(button_, wxEVT_KEY_UP, WXK_SPACE);
  EXPECT_EQ(button_->GetItemState() & CButtonST::ODS_NOFOCUSRECT, 0u);
}

TEST_F(ButtonTest, disabling_ends_the_highlight_and_names_the_next_tab_stop) {
  auto* before = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(100, 10));
  auto* next = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(100, 50));
  // The button is the frame's first child: the next tab stop is after it.
  EXPECT_EQ(button_->NextTabStop(), before);
  // A disabled control is no tab stop, so the search has to go on to the next one.
  before->Disable();
  EXPECT_EQ(button_->NextTabStop(), next);
  next->Disable();
  EXPECT_EQ(button_->NextTabStop(), frame_) << "no tab stop left: the parent";

  Move(5, 5);
  // The press takes the capture. Disabling must give it back, or the mouse would stay tied to a
  // button that no longer reacts.
  Down(5, 5);
  button_->Disable();
  EXPECT_FALSE(button_->IsHovering());
  EXPECT_FALSE(button_->IsPushed());
  EXPECT_FALSE(button_->HasCapture());
  EXPECT_TRUE(button_->GetItemState() & CButtonST::ODS_DISABLED);
}

// --- mnemonics, assistive technology, enabling ---

// Alt and the caption's mnemonic press the button; not while it is disabled
// or hidden, and not without Alt.
TEST_F(ButtonTest, alt_and_its_mnemonic_press_it) {
  button_->SetLabel("&Run");
  // Given in lower case although the caption has a capital, while the key event below carries the
  // capital.
  EXPECT_EQ(button_->Mnemonic(), wxUniChar('r'));
  // Hands the key to the frame-wide search directly; the result tells whether some button took it.
  auto alt = [&](int key, bool alt_down = true) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_altDown = alt_down;
    return PressButtonForMnemonic(*frame_, event);
  };
  EXPECT_TRUE(alt('R'));
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(alt('C')) << "no button has it";
  EXPECT_FALSE(alt('R', false)) << "R alone types an R";
  button_->Disable();
  EXPECT_FALSE(alt('R'));
  // Enabled again before it is hidden, so the next refusal can only come from hiding.
  button_->Enable();
  button_->Hide();
  EXPECT_FALSE(alt('R'));
  EXPECT_EQ(clicks_, 1);
  button_->SetLabel("A && B");
  EXPECT_EQ(button_->Mnemonic(), wxUniChar(0)) << "\"&&\" is an ampersand, no mnemonic";
}

// The mnemonic letter is underlined and the "&" is not drawn: "&Run" paints
// as "Run" but for a short line below the R.
TEST_F(ButtonTest, the_mnemonic_letter_is_underlined_and_the_mark_not_drawn) {
  auto render = [&](const wxString& label) {
    button_->SetLabel(label);
    wxBitmap bitmap(80, 30, 24);
    {
      // Released at the end of the block, before the bitmap is turned into an image.
      wxMemoryDC dc(bitmap);
      dc.SetFont(button_->GetFont());
      button_->DrawItem(dc, wxRect(0, 0, 80, 30), 0);
    }
    return bitmap.ConvertToImage();
  };
  const wxImage plain = render("Run");
  const wxImage marked = render("&Run");
  // Grows to the box around the pixels that differ. It starts empty, and a union with an empty
  // rectangle gives just the other one, so the corner (0, 0) is not drawn in.
  wxRect changed;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (PixelAt(plain, x, y) != PixelAt(marked, x, y)) changed.Union(wxRect(x, y, 1, 1));
    }
  }
  ASSERT_FALSE(changed.IsEmpty()) << "something is underlined";
  // A drawn "&" would shift or add letters and make this box as high as the text.
  EXPECT_LE(changed.height, 2) << "a line, not another caption";
  wxClientDC dc(button_);
  dc.SetFont(button_->GetFont());
  // One pixel is allowed for rounding of the letter's width.
  EXPECT_LE(changed.width, dc.GetTextExtent("R").x + 1) << "under the R only";
}

// To assistive technology the self-painted button is a push button named
// by its caption, without the mnemonic's mark, renamed with it.
TEST_F(ButtonTest, a_screen_reader_is_told_a_push_button_named_by_its_caption) {
  button_->SetLabel("&Run");
  auto facts = kestrin::testing::AccessibleFactsOf(*button_);
  EXPECT_EQ(facts.role, "push button");
  EXPECT_EQ(facts.name, "Run");
  // The name must follow a later change of the caption, not stay as it was first told.
  button_->SetLabel("Cancel");
  EXPECT_EQ(kestrin::testing::AccessibleFactsOf(*button_).name, "Cancel");
}

// A modal box disables the window underneath while it shows: the button is
// not painted grey for that (it would stay grey where it was painted then, as
// no native button does), only for its own or its panel's disabling.
TEST_F(ButtonTest, a_modal_box_over_its_window_does_not_grey_it) {
  // The toolkit's IsEnabled is false for children of a disabled window, so the item state cannot
  // simply be taken from it.
  frame_->Disable();
  EXPECT_FALSE(button_->GetItemState() & CButtonST::ODS_DISABLED);
  frame_->Enable();
  auto* panel = new wxPanel(frame_);
  auto* inner = new CButtonST(panel, wxID_ANY, "Convert");
  // Here the parent is a panel and not the top-level window, and its disabling does count.
  panel->Disable();
  EXPECT_TRUE(inner->GetItemState() & CButtonST::ODS_DISABLED);
  panel->Enable();
  button_->Disable();
  EXPECT_TRUE(button_->GetItemState() & CButtonST::ODS_DISABLED);
}

// A theme chosen while the program runs: the colours the program did not
// set follow the system's; those it set stay.
TEST_F(ButtonTest, state_colours_the_program_did_not_set_follow_a_new_theme) {
  button_->SetStateColor(CButtonST::FaceHot, *wxRED, false);
  // Sent by hand, with no real change of theme: the colour set above must survive it, the others
  // must match the system's.
  wxSysColourChangedEvent changed;
  changed.SetEventObject(button_);
  button_->GetEventHandler()->ProcessEvent(changed);
  EXPECT_EQ(button_->GetStateColor(CButtonST::FaceHot), *wxRED);
  EXPECT_EQ(button_->GetStateColor(CButtonST::TextNormal), Sys(wxSYS_COLOUR_BTNTEXT));
}

// --- painting ---

wxImage Render(CButtonST* button, unsigned state, const wxSize& size = wxSize(80, 30)) {
  // Draws the button off screen at the size asked and returns the pixels. `state` holds the ODS_
  // flags; hovering and being the default come from the button itself and must be set before.
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetFont(button->GetFont());
    button->DrawItem(dc, wxRect(size), state);
  }
  return bitmap.ConvertToImage();
}

// The box around every pixel of exactly `colour`, inside the one-pixel edge.
wxRect BoxOf(const wxImage& image, const wxColour& colour) {
  // Stays empty when the colour is not found. The outermost pixels are left out because the raised
  // and sunken edges use the same highlight and shadow colours as a disabled caption.
  wxRect box;
  for (int y = 1; y < image.GetHeight() - 1; ++y)
    for (int x = 1; x < image.GetWidth() - 1; ++x)
      if (PixelAt(image, x, y) == colour)
        box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
  return box;
}

class ButtonPaintTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // If the theme had one colour for both, a raised edge would look like a sunken one and the
    // tests below would prove nothing.
    ASSERT_NE(Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_BTNSHADOW));
    button_->SetStateColor(CButtonST::FaceNormal, kFace, false);
    // The hot face is the same as the normal one, so what hovering changes in the picture is the
    // edge.
    button_->SetStateColor(CButtonST::FaceHot, kFace, false);
    button_->SetStateColor(CButtonST::TextNormal, kText, false);
    button_->SetStateColor(CButtonST::TextHot, kText, false);
  }
  const wxColour kFace{250, 250, 250};
  const wxColour kText{200, 0, 0};
};

TEST_F(ButtonPaintTest, at_rest_the_face_has_no_edge) {
  const wxImage image = Render(button_, 0);
  EXPECT_EQ(Hex(PixelAt(image, 10, 0)), Hex(kFace));
  EXPECT_EQ(Hex(PixelAt(image, 0, 10)), Hex(kFace));
  EXPECT_EQ(Hex(PixelAt(image, 79, 10)), Hex(kFace));
}

TEST_F(ButtonPaintTest, hovering_gives_a_raised_edge_highlight_top_left) {
  // The state passed to Render has no flag for hovering, so the button has to be hovered first.
  Move(5, 5);
  const wxImage image = Render(button_, 0);
  const std::string light = Hex(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)),
                    dark = Hex(Sys(wxSYS_COLOUR_BTNSHADOW));
  EXPECT_EQ(Hex(PixelAt(image, 0, 0)), light);
  EXPECT_EQ(Hex(PixelAt(image, 10, 0)), light);
  EXPECT_EQ(Hex(PixelAt(image, 0, 10)), light);
  // The shadow lines own the corners they share with the highlight: top right and bottom left are
  // dark.
  EXPECT_EQ(Hex(PixelAt(image, 79, 0)), dark);
  EXPECT_EQ(Hex(PixelAt(image, 79, 10)), dark);
  EXPECT_EQ(Hex(PixelAt(image, 10, 29)), dark);
  EXPECT_EQ(Hex(PixelAt(image, 0, 29)), dark);
  // One pixel further in is the face already, so the edge is one pixel wide.
  EXPECT_EQ(Hex(PixelAt(image, 1, 1)), Hex(kFace));
}

TEST_F(ButtonPaintTest, pressing_gives_a_sunken_edge_shadow_top_left) {
  // Pressed through the state alone, without hovering: the edge must not depend on the highlight.
  const wxImage image = Render(button_, CButtonST::ODS_SELECTED);
  const std::string light = Hex(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)),
                    dark = Hex(Sys(wxSYS_COLOUR_BTNSHADOW));
  EXPECT_EQ(Hex(PixelAt(image, 10, 0)), dark);
  EXPECT_EQ(Hex(PixelAt(image, 0, 10)), dark);
  EXPECT_EQ(Hex(PixelAt(image, 79, 10)), light);
  EXPECT_EQ(Hex(PixelAt(image, 10, 29)), light);
}

TEST_F(ButtonPaintTest, pressing_moves_the_caption_one_pixel_right_and_down) {
  // The caption is found by its exact colour, so blended pixels at the letters' rims do not count.
  // An equal size shows that it was moved and not redrawn differently.
  const wxRect rest = BoxOf(Render(button_, 0), kText);
  const wxRect pressed = BoxOf(Render(button_, CButtonST::ODS_SELECTED), kText);
  ASSERT_FALSE(rest.IsEmpty());
  EXPECT_EQ(pressed.GetPosition(), rest.GetPosition() + wxPoint(1, 1));
  EXPECT_EQ(pressed.GetSize(), rest.GetSize());
}

TEST_F(ButtonPaintTest, a_disabled_caption_is_embossed) {
  const wxImage image = Render(button_, CButtonST::ODS_DISABLED);
  const wxRect light = BoxOf(image, Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
  const wxRect dark = BoxOf(image, Sys(wxSYS_COLOUR_BTNSHADOW));
  ASSERT_FALSE(dark.IsEmpty());
  ASSERT_FALSE(light.IsEmpty());
  // The highlight copy sits one pixel down and right, under the shadow copy.
  EXPECT_EQ(light.GetRight(), dark.GetRight() + 1);
  // Right and bottom are compared since the highlight shows there beyond the shadow copy, which
  // covers part of it elsewhere.
  EXPECT_EQ(light.GetBottom(), dark.GetBottom() + 1);
  // The ordinary caption colour must be gone altogether.
  EXPECT_TRUE(BoxOf(image, kText).IsEmpty());
}

TEST_F(ButtonPaintTest, an_empty_caption_paints_only_the_face) {
  button_->SetLabel("");
  const wxImage image = Render(button_, 0);
  EXPECT_TRUE(BoxOf(image, kText).IsEmpty());
  EXPECT_EQ(Hex(PixelAt(image, 40, 15)), Hex(kFace));
}

// --- themed drawing ---

// The real theme helper, counting the calls a button makes and keeping the
// last state drawn; it can be told to be off or to have no theme data.
class CountingTheme : public CThemeHelperST {
 public:
  // Answers IsAppThemed, while open_fails makes only the opening of theme data fail. The two are
  // separate because the button asks both questions.
  bool themed = true;
  bool open_fails = false;
  int opened = 0;
  int closed = 0;
  int drawn = 0;
  int last_state = 0;

  ThemeHandle OpenThemeData(wxWindow* window, const char16_t* class_list) override {
    // Counted before the outcome is known, so a failed opening counts as well.
    ++opened;
    return open_fails ? nullptr : CThemeHelperST::OpenThemeData(window, class_list);
  }
  bool CloseThemeData(ThemeHandle theme) override {
    ++closed;
    return CThemeHelperST::CloseThemeData(theme);
  }
  bool DrawThemeBackground(ThemeHandle theme, wxDC& dc, int part, int state, const wxRect& rect,
                           const wxRect* clip) override {
    ++drawn;
    last_state = state;
    return CThemeHelperST::DrawThemeBackground(theme, dc, part, state, rect, clip);
  }
  bool IsAppThemed() override { return themed; }
};

class ThemedButtonTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    button_ = new TestXPButton(frame_, 3666, "Convert", wxPoint(10, 10), wxSize(80, 30));
    // The button works with this very object, so its counters tell what the button did. As a
    // member it stays alive for the whole test.
    button_->AttachThemeHelper(&theme_);
  }
  CountingTheme theme_;
  TestXPButton* button_ = nullptr;
};

// is_default and hovering are set on the button itself, item_state is passed to the drawing, and
// expected is the theme's push-button state that must come out.
struct ThemeStateCase {
  const char* name;
  bool is_default;
  bool hovering;
  unsigned item_state;
  int expected;
};

void PrintTo(const ThemeStateCase& c, std::ostream* out) { *out << c.name; }

class ThemeStateTest : public ThemedButtonTest,
                       public ::testing::WithParamInterface<ThemeStateCase> {};

// Each case draws one face. Data opened and not closed would be a leak at each repaint, so both
// counts are checked.
TEST_P(ThemeStateTest, the_face_state_follows_disabled_pressed_hot_default_normal) {
  const ThemeStateCase& c = GetParam();
  button_->SetDefaultButton(c.is_default);
  if (c.hovering) SendMouse(button_, wxEVT_MOTION, 5, 5);
  Render(button_, c.item_state);
  EXPECT_EQ(theme_.last_state, c.expected);
  EXPECT_EQ(theme_.opened, 1) << "theme data opened once per face";
  EXPECT_EQ(theme_.closed, 1) << "and closed again";
}

// Several conditions can hold at once and the strongest wins: a hovered default button is drawn
// hot, not defaulted, and a disabled default one disabled. Focus alone leaves the face normal.
INSTANTIATE_TEST_SUITE_P(
    xp_button, ThemeStateTest,
    ::testing::Values(
        ThemeStateCase{"at_rest", false, false, 0, PBS_NORMAL},
        ThemeStateCase{"default_at_rest", true, false, 0, PBS_DEFAULTED},
        ThemeStateCase{"hovered_default", true, true, 0, PBS_HOT},
        ThemeStateCase{"pressed_while_hovered", false, true, CButtonST::ODS_SELECTED, PBS_PRESSED},
        ThemeStateCase{"disabled_default", true, false, CButtonST::ODS_DISABLED, PBS_DISABLED},
        ThemeStateCase{"focused_only", false, false, CButtonST::ODS_FOCUS, PBS_NORMAL}));

// The face is the theme's own push button drawn over the whole button, with
// nothing else where there is no caption.
TEST_F(ThemedButtonTest, the_face_is_the_themes_push_button) {
  // Without a caption the picture is the face alone, and hovering makes PBS_HOT the state to
  // compare with.
  button_->SetLabel("");
  SendMouse(button_, wxEVT_MOTION, 5, 5);
  // The theme may leave corners unpainted: both start from one colour.
  auto drawn = [](const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(80, 30, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxRED_BRUSH);
      dc.Clear();
      draw(dc);
    }
    return bitmap.ConvertToImage();
  };
  const wxImage image = drawn([&](wxDC& dc) { button_->DrawItem(dc, wxRect(0, 0, 80, 30), 0); });
  const wxImage face = drawn([&](wxDC& dc) {
    // The button paints without antialiasing, its one-pixel lines on whole pixels.
    UseCrispDrawing(dc);
    // A helper of its own draws the reference, so the comparison does not go through the button
    // and leaves the counters alone.
    CThemeHelperST plain;
    ThemeHandle theme = plain.OpenThemeData(button_, u"BUTTON");
    plain.DrawThemeBackground(theme, dc, BP_PUSHBUTTON, PBS_HOT, wxRect(0, 0, 80, 30));
    plain.CloseThemeData(theme);
  });
  // Stops at the first pixel that differs and names its place, instead of reporting up to 2400
  // failures.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(Hex(PixelAt(image, x, y)), Hex(PixelAt(face, x, y)))
          << "at (" << x << ", " << y << ")";
}

TEST_F(ThemedButtonTest, themed_drawing_adds_no_edge_even_when_theme_data_cannot_be_opened) {
  // The application still counts as themed; just the theme data is missing, and the face has to be
  // painted without it.
  theme_.open_fails = true;
  button_->SetStateColor(CButtonST::FaceHot, wxColour(250, 250, 250), false);
  SendMouse(button_, wxEVT_MOTION, 5, 5);
  const wxImage image = Render(button_, 0);
  // Classic face, no edge: the edge looks only at IsAppThemed.
  EXPECT_EQ(Hex(PixelAt(image, 10, 0)), "#FAFAFA");
  // With no data there is nothing to draw with, so the theme must not be asked to draw.
  EXPECT_EQ(theme_.drawn, 0);
}

TEST_F(ThemedButtonTest, an_unthemed_application_draws_classically) {
  theme_.themed = false;
  // Hovering brings out the classic raised edge, whose highlight colour at (10, 0) shows which way
  // was taken.
  SendMouse(button_, wxEVT_MOTION, 5, 5);
  const wxImage image = Render(button_, 0);
  EXPECT_EQ(Hex(PixelAt(image, 10, 0)), Hex(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
  // The theme's data must not even be opened once the application is known to be unthemed.
  EXPECT_EQ(theme_.opened, 0);
  EXPECT_EQ(theme_.drawn, 0);
}

TEST_F(WindowTest, without_a_theme_helper_the_xp_button_draws_classically) {
  // No AttachThemeHelper call here, so the button has to manage without a helper.
  auto* button = new TestXPButton(frame_, 3666, "Convert", wxPoint(10, 10), wxSize(80, 30));
  SendMouse(button, wxEVT_MOTION, 5, 5);
  const wxImage image = Render(button, 0);
  EXPECT_EQ(Hex(PixelAt(image, 10, 0)), Hex(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
  // A child window removes itself from its parent when deleted, so the frame will not delete it
  // again.
  delete button;
}

}  // namespace
