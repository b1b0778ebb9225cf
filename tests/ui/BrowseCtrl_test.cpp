/*
 * Tests the path box with its folder button: what path it reports, when it opens the chooser, and
 * how it lays itself out, takes the focus and accepts dropped files. A scripted chooser stands in
 * for the file dialog; it takes its answers from a queue in the fixture and writes down each
 * request it gets. Tests queue an answer, start browsing, then look at the path, the requests and
 * the commands that reached the frame. Those commands arrive through the event queue, so they are
 * checked after FlushEvents.
 */
#include "ui/BrowseCtrl.h"

#include <gtest/gtest.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/system/path_parts.h"
#include "common/system/utf8_path.h"
#include "support/toolkit_accessibility.h"
#include "support/toolkit_focus.h"
#include "ui/tab_order.h"
#include "wx_fixture.h"

namespace {

using kestrin::testing::FocusOnceAt;

// Answers the chooser from a queue: a path accepts it, nothing cancels it.
class ScriptedChooser : public FileChooser {
 public:
  // Both containers are borrowed, not owned: they must outlive the chooser. `during` runs while
  // the chooser counts as open and may be left out.
  explicit ScriptedChooser(std::deque<std::optional<wxString>>* answers,
                           std::vector<FileChooserRequest>* requests,
                           std::function<void()> during = {})
      : answers_(answers), requests_(requests), during_(std::move(during)) {}
  std::optional<wxString> Choose(const FileChooserRequest& request) override {
    // Recorded before anything else, so the number of requests is the number of times the chooser
    // opened, even when it is then cancelled.
    requests_->push_back(request);
    if (during_) during_();
    // With no answer queued the chooser acts as cancelled, so a test that only counts openings
    // need not queue one.
    if (answers_->empty()) return std::nullopt;
    std::optional<wxString> answer = answers_->front();
    answers_->pop_front();
    return answer;
  }

 private:
  std::deque<std::optional<wxString>>* answers_;
  std::vector<FileChooserRequest>* requests_;
  std::function<void()> during_;
};

std::string WorkingFolder() { return kestrin::Utf8FromPath(std::filesystem::current_path()); }

// Gives each test a fresh control 300 by 34 pixels with id 4, the numbers that the layout and
// command tests below expect.
class BrowseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    browse_ = new CBrowseCtrl(frame_, 4, wxPoint(10, 10), wxSize(300, 34));
    // The chooser keeps pointers to these two members, so a test can add answers and read requests
    // after handing it over.
    browse_->SetFileChooser(std::make_unique<ScriptedChooser>(&answers_, &requests_));
    // Bound on the parent, so it sees what gets out of the control: a command with the inner
    // button's id would show up in posted_ too.
    frame_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { posted_.push_back(event.GetId()); });
  }
  void Type(const wxString& text) {
    // Emptied first, so that retyping the text already in the box still passes through an empty
    // box, as the case chosen_then_retyped needs.
    browse_->GetEditBox()->SetValue("");
    if (!text.empty()) browse_->GetEditBox()->SetValue(text);
  }
  void Choose(const wxString& path) {
    // The answer must be queued before DoBrowse, which asks the chooser before it returns.
    answers_.push_back(path);
    browse_->DoBrowse();
  }
  void Cancel() {
    answers_.push_back(std::nullopt);
    browse_->DoBrowse();
  }
  // Clicks the folder button as the toolkit does: its command event.
  void ClickButton() {
    wxCommandEvent click(wxEVT_BUTTON, browse_->GetButton()->GetId());
    click.SetEventObject(browse_->GetButton());
    browse_->GetButton()->GetEventHandler()->ProcessEvent(click);
  }

  // A child window, which its parent deletes; the fixture only points at it.
  CBrowseCtrl* browse_ = nullptr;
  std::deque<std::optional<wxString>> answers_;
  std::vector<FileChooserRequest> requests_;
  // Ids of the button commands that reached the frame, in order of arrival.
  std::vector<int> posted_;
};

// --- path rules ---

struct PathCase {
  const char* name;
  const char* chosen;  // accepted in the chooser first, or null
  const char* typed;   // then typed into the box, or null
  bool cancel;         // then a cancelled chooser
  const char* path;
  const char* dir;  // "<cwd>": the working folder; "<cwd-dir>", "<cwd-name>": its parts
  const char* file;
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class BrowsePathTest : public BrowseTest, public ::testing::WithParamInterface<PathCase> {};

// Applies the steps in a fixed order, choose, type, cancel, and skips those the case leaves out.
// The three accessors are then read together, since folder and file name must agree with the same
// path.
TEST_P(BrowsePathTest, accessors_follow_the_typed_and_chosen_path) {
  const PathCase& c = GetParam();
  if (c.chosen != nullptr) Choose(c.chosen);
  if (c.typed != nullptr) Type(c.typed);
  if (c.cancel) Cancel();
  std::string cwd_folder, cwd_name;
  ASSERT_TRUE(kestrin::SplitPath(WorkingFolder(), &cwd_folder, &cwd_name));
  // Replaces a placeholder only when it is the whole text; other text comes back unchanged. For a
  // working folder /home/u, "<cwd>" gives /home/u, "<cwd-dir>" gives /home and "<cwd-name>" gives
  // u.
  auto expand = [&](const char* text) {
    const std::string t = text;
    return t == "<cwd>"        ? WorkingFolder()
           : t == "<cwd-dir>"  ? cwd_folder
           : t == "<cwd-name>" ? cwd_name
                               : t;
  };
  // Compared without expansion: the path is reported as it stands in the box, so a relative
  // "payees.txt" stays relative here although its folder is the working folder.
  EXPECT_EQ(browse_->GetPathName().utf8_string(), c.path);
  EXPECT_EQ(browse_->GetFileDir().utf8_string(), expand(c.dir));
  EXPECT_EQ(browse_->GetFileName().utf8_string(), expand(c.file));
}

#ifdef _WIN32
// Windows' own paths: a drive's root folder is "C:".
const std::string kLongPath = "C:\\" + std::string(kestrin::kMaxFullPath, 'a');

// The cases hold bare pointers, so the long path has to be a string at namespace scope that
// outlives them. "C:\payees.txt" has the folder "C:", without a backslash.
INSTANTIATE_TEST_SUITE_P(
    browse_ctrl, BrowsePathTest,
    ::testing::Values(
        PathCase{"chosen", "C:\\lists\\payees.txt", nullptr, false, "C:\\lists\\payees.txt",
                 "C:\\lists", "payees.txt"},
        PathCase{"typed_in_root", nullptr, "C:\\payees.txt", false, "C:\\payees.txt",
                 "C:", "payees.txt"},
        PathCase{"typed_folder", nullptr, "C:\\lists\\", false, "C:\\lists\\", "C:\\lists", ""},
        PathCase{"two_dots", nullptr, "C:\\lists\\a.b.txt", false, "C:\\lists\\a.b.txt",
                 "C:\\lists", "a.b.txt"},
        PathCase{"relative", nullptr, "payees.txt", false, "payees.txt", "<cwd>", "payees.txt"},
        PathCase{"typed_over_chosen", "C:\\lists\\payees.txt", "C:\\other\\x.txt", false,
                 "C:\\other\\x.txt", "C:\\other", "x.txt"},
        PathCase{"chosen_then_emptied", "C:\\lists\\payees.txt", "", false, "", "<cwd-dir>",
                 "<cwd-name>"},
        PathCase{"chosen_then_retyped", "C:\\lists\\payees.txt", "C:\\lists\\payees.txt", false,
                 "C:\\lists\\payees.txt", "C:\\lists", "payees.txt"},
        PathCase{"typed_then_cancelled", nullptr, "C:\\lists\\kept.txt", true,
                 "C:\\lists\\kept.txt", "C:\\lists", "kept.txt"},
        PathCase{"chosen_then_cancelled", "C:\\lists\\payees.txt", nullptr, true,
                 "C:\\lists\\payees.txt", "C:\\lists", "payees.txt"},
        PathCase{"too_long", nullptr, kLongPath.c_str(), false, kLongPath.c_str(), "", ""}));
#else
// The slash makes this one character longer than kMaxFullPath. The control still returns such a
// path in full but gives an empty folder and an empty file name.
const std::string kLongPath = "/" + std::string(kestrin::kMaxFullPath, 'a');

// The folder comes without its closing slash, so "/payees.txt" has an empty folder and "/lists/"
// has the folder "/lists" and no file name. An emptied box is taken as the working folder's own
// path, which is then split: for /home/u the folder is /home and the file name u.
INSTANTIATE_TEST_SUITE_P(
    browse_ctrl, BrowsePathTest,
    ::testing::Values(
        PathCase{"chosen", "/lists/payees.txt", nullptr, false, "/lists/payees.txt", "/lists",
                 "payees.txt"},
        PathCase{"typed_in_root", nullptr, "/payees.txt", false, "/payees.txt", "", "payees.txt"},
        PathCase{"typed_folder", nullptr, "/lists/", false, "/lists/", "/lists", ""},
        PathCase{"two_dots", nullptr, "/lists/a.b.txt", false, "/lists/a.b.txt", "/lists",
                 "a.b.txt"},
        PathCase{"relative", nullptr, "payees.txt", false, "payees.txt", "<cwd>", "payees.txt"},
        PathCase{"typed_over_chosen", "/lists/payees.txt", "/other/x.txt", false, "/other/x.txt",
                 "/other", "x.txt"},
        PathCase{"chosen_then_emptied", "/lists/payees.txt", "", false, "", "<cwd-dir>",
                 "<cwd-name>"},
        PathCase{"chosen_then_retyped", "/lists/payees.txt", "/lists/payees.txt", false,
                 "/lists/payees.txt", "/lists", "payees.txt"},
        PathCase{"typed_then_cancelled", nullptr, "/lists/kept.txt", true, "/lists/kept.txt",
                 "/lists", "kept.txt"},
        PathCase{"chosen_then_cancelled", "/lists/payees.txt", nullptr, true, "/lists/payees.txt",
                 "/lists", "payees.txt"},
        PathCase{"too_long", nullptr, kLongPath.c_str(), false, kLongPath.c_str(), "", ""}));
#endif

// Nothing has been typed or chosen yet, and the answers are those of an emptied box: the last part
// of the working folder passes for the file name.
TEST_F(BrowseTest, a_fresh_control_describes_the_working_folder_as_a_file) {
  EXPECT_EQ(browse_->GetPathName(), "");
  std::string folder, name;
  ASSERT_TRUE(kestrin::SplitPath(WorkingFolder(), &folder, &name));
  EXPECT_EQ(browse_->GetFileDir().utf8_string(), folder);
  EXPECT_EQ(browse_->GetFileName().utf8_string(), name);
}

// --- browsing ---

TEST_F(BrowseTest, a_choice_shows_the_path_selected_and_opens_at_the_current_path) {
  // The two paths differ so that the request can be told from the result: the chooser must be
  // opened with the old path and the box must end up with the new one.
  Type("/lists/old.txt");
  Choose("/lists/new.txt");
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].initial_path, "/lists/old.txt");
  EXPECT_EQ(requests_[0].filter, "All files (*)|*");
  EXPECT_EQ(requests_[0].owner, frame_);
  wxTextCtrl* edit = browse_->GetEditBox();
  EXPECT_EQ(edit->GetValue(), "/lists/new.txt");
  // The whole text must be selected, from 0 to the last position, so that the next key typed
  // replaces the path.
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, edit->GetLastPosition());
}

TEST_F(BrowseTest, every_browse_action_posts_a_command_with_the_control_id) {
  Choose("/lists/payees.txt");
  Cancel();
  // The commands are queued, not sent at once, so the frame hears of them only when events run.
  // The cancelled chooser posts one as well, hence two.
  FlushEvents();
  EXPECT_EQ(posted_, (std::vector<int>{4, 4}));
}

// The callback tries to browse again from inside the open chooser, as a second click could.
// RunChooser then answers 2 and no second request is made.
TEST_F(BrowseTest, a_browse_action_while_the_chooser_is_open_is_refused_and_still_posts) {
  int nested = -1;
  browse_->SetFileChooser(std::make_unique<ScriptedChooser>(&answers_, &requests_, [&] {
    nested = browse_->RunChooser();
    browse_->DoBrowse();
  }));
  // One answer is enough, because the nested attempts must not reach the chooser. If they did,
  // they would take this answer before the outer call could.
  answers_.push_back(wxString("/lists/payees.txt"));
  browse_->DoBrowse();
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(requests_.size(), 1u);
  // The control must be free again once the outer call is over, or it would refuse later attempts
  // too.
  EXPECT_FALSE(browse_->IsBusy());
  FlushEvents();
  // One command for each DoBrowse, the outer and the nested one; the direct call of RunChooser
  // adds none.
  EXPECT_EQ(posted_.size(), 2u);
  EXPECT_EQ(browse_->GetPathName(), "/lists/payees.txt");
}

TEST_F(BrowseTest, enter_in_the_box_opens_the_chooser) {
  // No answer is queued, so the chooser opens and is cancelled at once; the request it recorded is
  // the proof that it opened.
  SendKey(browse_->GetEditBox(), wxEVT_KEY_DOWN, WXK_RETURN);
  EXPECT_EQ(requests_.size(), 1u);
}

// A program may give Enter its own job (its step's button): then Enter does
// that, and opens no chooser.
TEST_F(BrowseTest, enter_in_the_box_does_the_programs_enter_action_when_given_one) {
  // Both Enter keys must run the action, and neither may leave a request behind.
  int pressed = 0;
  browse_->SetEnterAction([&] { ++pressed; });
  SendKey(browse_->GetEditBox(), wxEVT_KEY_DOWN, WXK_RETURN);
  SendKey(browse_->GetEditBox(), wxEVT_KEY_DOWN, WXK_NUMPAD_ENTER);
  EXPECT_EQ(pressed, 2);
  EXPECT_TRUE(requests_.empty());
  // The folder button still opens the chooser.
  ClickButton();
  EXPECT_EQ(requests_.size(), 1u);
}

// Assistive technology names the box by the text that labels it and the
// button by what it opens.
TEST_F(BrowseTest, a_screen_reader_names_the_box_by_its_label_and_the_button_by_its_job) {
  // The label has a mnemonic mark and two spaces on purpose: in the name the mark is gone and the
  // spaces are one.
  auto* label = new wxStaticText(frame_, wxID_ANY, "1.  Find the &file:");
  browse_->SetLabelText(*label);
  browse_->SetButtonToolTip(wxString::FromUTF8("Choose the payee list\u2026"));
  const auto box = kestrin::testing::AccessibleFactsOf(*browse_->GetEditBox());
  EXPECT_EQ(box.name, "1. Find the file:");
#ifdef __WXGTK__
  // This is the label's own text, so the two spaces remain and only the mark is gone.
  EXPECT_EQ(box.labelled_by, std::vector<std::string>{"1.  Find the file:"});
#endif
  const auto button = kestrin::testing::AccessibleFactsOf(*browse_->GetButton());
  EXPECT_EQ(button.role, "push button");
  // The name is the tooltip without its closing ellipsis.
  EXPECT_EQ(button.name, "Choose the payee list");
}

// The button's click opens the chooser; the parent hears of it through the
// control's own command, never the inner button's.
TEST_F(BrowseTest, the_folder_button_opens_the_chooser_and_the_parent_hears_the_control) {
  answers_.push_back(wxString("/lists/payees.txt"));
  ClickButton();
  EXPECT_EQ(requests_.size(), 1u);
  EXPECT_EQ(browse_->GetPathName(), "/lists/payees.txt");
  FlushEvents();
  // Exactly one command, with the id of the control. A second entry would mean that the inner
  // button's own click had got through to the frame.
  EXPECT_EQ(posted_, std::vector<int>{4});
}

TEST_F(BrowseTest, the_box_selects_all_on_gaining_focus_and_nothing_on_losing_it) {
  wxTextCtrl* edit = browse_->GetEditBox();
  // ChangeValue sends no text event, and the caret at 3 selects nothing, so a full selection
  // afterwards can only come from the focus handler.
  edit->ChangeValue("/lists/payees.txt");
  edit->SetSelection(3, 3);
  // The event goes straight to the handler, so the result does not depend on the display server
  // giving the window the focus.
  wxFocusEvent gained(wxEVT_SET_FOCUS, edit->GetId());
  gained.SetEventObject(edit);
  edit->GetEventHandler()->ProcessEvent(gained);
  long from = -2, to = -2;
  edit->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, edit->GetLastPosition());

  wxFocusEvent lost(wxEVT_KILL_FOCUS, edit->GetId());
  lost.SetEventObject(edit);
  edit->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(edit->HasSelection());
}

// A file dragged from a file manager onto the control or its box fills the
// box as if typed, but not while the control is disabled.
TEST_F(BrowseTest, a_dropped_file_fills_the_box_unless_disabled) {
  // Calls the drop target directly, without a real drag. A window with no target is recorded as a
  // failure before false is returned, so it cannot pass for a refused drop.
  auto drop_on = [](wxWindow* window, const wxString& path) {
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return false;
    wxArrayString files;
    files.push_back(path);
    // A second file comes along each time, to show that it is ignored.
    files.push_back("/lists/second.txt");
    return target->OnDropFiles(5, 5, files);
  };
  // Starts from a chosen path, so the drop has to replace that choice and not only fill an empty
  // box.
  Choose("/lists/chosen.txt");
  EXPECT_TRUE(drop_on(browse_->GetEditBox(), "/lists/dropped.xlsx"));
  EXPECT_EQ(browse_->GetPathName(), "/lists/dropped.xlsx") << "the first file, as typed";
  EXPECT_TRUE(drop_on(browse_->GetButton(), "/lists/on the button.txt"));
  EXPECT_EQ(browse_->GetPathName(), "/lists/on the button.txt");
  EXPECT_TRUE(drop_on(browse_, "/lists/in the gap.txt"));
  EXPECT_EQ(browse_->GetPathName(), "/lists/in the gap.txt");
  // Disabling the control must stop all three targets, and the path of the last accepted drop must
  // stay.
  browse_->Disable();
  EXPECT_FALSE(drop_on(browse_, "/lists/refused.txt"));
  EXPECT_FALSE(drop_on(browse_->GetButton(), "/lists/refused.txt"));
  EXPECT_FALSE(drop_on(browse_->GetEditBox(), "/lists/refused.txt"));
  EXPECT_EQ(browse_->GetPathName(), "/lists/in the gap.txt");
}

TEST_F(BrowseTest, the_buttons_tooltip_says_what_it_opens) {
  ASSERT_NE(browse_->GetButton()->GetToolTip(), nullptr);
  EXPECT_EQ(browse_->GetButton()->GetToolTipText(), "Browse") << "until the program says more";
  browse_->SetButtonToolTip(wxString::FromUTF8("Choose the payee list\u2026"));
  EXPECT_EQ(browse_->GetButton()->GetToolTipText().utf8_string(), "Choose the payee list\u2026");
  // The box can be found from the control by its id, so the two have a working parent and child
  // link.
  EXPECT_EQ(browse_->FindWindow(browse_->GetEditBox()->GetId()), browse_->GetEditBox());
}

TEST_F(BrowseTest, disabling_the_control_disables_its_box_and_button) {
  browse_->Disable();
  EXPECT_FALSE(browse_->GetEditBox()->IsEnabled());
  EXPECT_FALSE(browse_->GetButton()->IsEnabled());
  // Enabling the control again must bring both back; neither may stay disabled by itself.
  browse_->Enable();
  EXPECT_TRUE(browse_->GetEditBox()->IsEnabled());
  EXPECT_TRUE(browse_->GetButton()->IsEnabled());
}

// --- layout ---

TEST_F(BrowseTest, the_button_is_square_at_the_right_end_and_the_box_takes_the_rest) {
  // Positions are relative to the control. In a width of 300 the last column is 299, so a button
  // 34 wide starts at 266 and the box gets 266 - 4 = 262 pixels.
  const wxRect button = browse_->GetButton()->GetRect();
  const wxRect edit = browse_->GetEditBox()->GetRect();
  EXPECT_EQ(button.height, 34);
  EXPECT_EQ(button.y, 0);
  EXPECT_EQ(button.GetRight(), 299);
  EXPECT_GE(button.width, 34);
  EXPECT_EQ(edit, wxRect(0, 0, button.x - 4, 34)) << "four pixels apart";
}

// Here the button and the gap do not fit. The button shrinks to the control's 20 pixels, and the
// width left for the box must stop at 0 instead of going negative.
TEST_F(WindowTest, a_control_narrower_than_its_button_is_all_button) {
  auto* narrow = new CBrowseCtrl(frame_, 5, wxPoint(0, 0), wxSize(20, 18));
  EXPECT_EQ(narrow->GetButton()->GetRect(), wxRect(0, 0, 20, 18));
  EXPECT_EQ(narrow->GetEditBox()->GetSize().x, 0);
}

// --- the folder picture ---

TEST(browse_ctrl, the_picture_grows_with_the_font_in_the_usual_icon_sizes) {
  // Sizes are rounded down to 16, 24, 32 or 48, with 16 as the least and 48 as the most. Each pair
  // of cases sits at a limit: 23 still gives 16, 24 gives 24.
  const std::pair<int, int> cases[] = {{10, 16}, {16, 16}, {17, 16}, {23, 16}, {24, 24},
                                       {31, 24}, {32, 32}, {47, 32}, {48, 48}, {90, 48}};
  for (const auto& [char_height, side] : cases)
    EXPECT_EQ(CBrowseCtrl::PictureSideFor(char_height), side) << char_height;
}

// The number of pixels in which two pictures of one size differ.
int DifferentPixels(const wxImage& a, const wxImage& b) {
  // Both pictures must have the same size, since a's size bounds the loops. Transparency counts
  // only when both have an alpha channel; a pixel that differs in colour and in alpha counts once.
  int different = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      different += PixelAt(a, x, y) != PixelAt(b, x, y) ||
                   (a.HasAlpha() && b.HasAlpha() && a.GetAlpha(x, y) != b.GetAlpha(x, y));
  return different;
}

// On a screen at twice the scale the button is given a picture drawn at
// twice the size, not the small one enlarged: the 32-pixel drawing differs
// from the 16-pixel one blown up pixel by pixel.
TEST_F(BrowseTest, the_picture_comes_in_a_drawing_for_each_scale_asked) {
  const wxBitmapBundle& bundle = browse_->GetButtonBitmap();
  ASSERT_TRUE(bundle.IsOk());
  const wxSize side = bundle.GetDefaultSize();
  EXPECT_EQ(side.x, CBrowseCtrl::PictureSideFor(browse_->GetCharHeight()));
  const wxBitmap small = bundle.GetBitmap(side);
  const wxBitmap large = bundle.GetBitmap(side * 2);
  ASSERT_TRUE(small.IsOk());
  ASSERT_TRUE(large.IsOk());
  EXPECT_EQ(small.GetSize(), side);
  EXPECT_EQ(large.GetSize(), side * 2);
  // Nearest-pixel scaling turns each pixel into a block of two by two and adds no new colours. For
  // a side of 16 the large picture has 1024 pixels, and more than 64 of them must differ from this
  // copy.
  const wxImage enlarged =
      small.ConvertToImage().Scale(side.x * 2, side.y * 2, wxIMAGE_QUALITY_NEAREST);
  EXPECT_GT(DifferentPixels(large.ConvertToImage(), enlarged), side.x * side.y / 4);
  // The button shows the bundle itself, so the toolkit picks the drawing for
  // the scale it draws at.
  EXPECT_EQ(browse_->GetButton()->GetBitmap().GetSize(), small.GetSize());
}

// --- keyboard ---

TEST_F(BrowseTest, tab_goes_from_the_box_to_the_button_and_on_and_back) {
  // Tab order follows the order of creation, so this one comes after the control. The next one is
  // created last and has to be moved in front.
  auto* after = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(10, 60));
  auto* before = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(10, 100));
  before->MoveBeforeInTabOrder(browse_);
  // Coming to the control, forwards it is entered at the box, backwards at
  // its button.
  EXPECT_EQ(FindTabStop(before, true), browse_->GetEditBox());
  EXPECT_EQ(FindTabStop(after, false), browse_->GetButton());

  // Tab (or Shift+Tab) pressed in `window`; `expected` is where the focus should go.
  auto press_tab = [](wxWindow* window, bool shift, wxWindow* expected) {
    // The key event is handed to the window itself. The focus may move some time after that, so
    // the result is read only when it has arrived or the wait has run out.
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = WXK_TAB;
    event.m_shiftDown = shift;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    return FocusOnceAt(expected);
  };
  browse_->GetEditBox()->SetFocus();
  ASSERT_EQ(FocusOnceAt(browse_->GetEditBox()), browse_->GetEditBox());
  EXPECT_EQ(press_tab(browse_->GetEditBox(), false, browse_->GetButton()), browse_->GetButton());
  EXPECT_EQ(press_tab(browse_->GetButton(), false, after), after);
  // The last step left the focus behind the control, so it is set anew before going backwards.
  browse_->GetButton()->SetFocus();
  ASSERT_EQ(FocusOnceAt(browse_->GetButton()), browse_->GetButton());
  EXPECT_EQ(press_tab(browse_->GetButton(), true, browse_->GetEditBox()), browse_->GetEditBox());
  EXPECT_EQ(press_tab(browse_->GetEditBox(), true, before), before);
  // A disabled button is passed over.
  browse_->GetButton()->Disable();
  // The box needs the focus again, as the backward steps ended in front of the control.
  browse_->GetEditBox()->SetFocus();
  ASSERT_EQ(FocusOnceAt(browse_->GetEditBox()), browse_->GetEditBox());
  EXPECT_EQ(press_tab(browse_->GetEditBox(), false, after), after);
}

}  // namespace
