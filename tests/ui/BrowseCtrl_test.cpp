#include "ui/BrowseCtrl.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/path_parts.h"
#include "common/utf8_path.h"
#include "ui/folder_glyph.h"
#include "wx_fixture.h"

namespace {

wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

// Answers the chooser from a queue: a path accepts it, nothing cancels it.
class ScriptedChooser : public FileChooser {
 public:
  explicit ScriptedChooser(std::deque<std::optional<wxString>>* answers,
                           std::vector<FileChooserRequest>* requests,
                           std::function<void()> during = {})
      : answers_(answers), requests_(requests), during_(std::move(during)) {}
  std::optional<wxString> Choose(const FileChooserRequest& request) override {
    requests_->push_back(request);
    if (during_) during_();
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

class BrowseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    browse_ = new CBrowseCtrl(frame_, 4, wxPoint(10, 10), wxSize(300, 34));
    browse_->SetFileChooser(std::make_unique<ScriptedChooser>(&answers_, &requests_));
    frame_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { posted_.push_back(event.GetId()); });
  }
  void Type(const wxString& text) {
    browse_->GetEditBox()->SetValue("");
    if (!text.empty()) browse_->GetEditBox()->SetValue(text);
  }
  void Choose(const wxString& path) {
    answers_.push_back(path);
    browse_->DoBrowse();
  }
  void Cancel() {
    answers_.push_back(std::nullopt);
    browse_->DoBrowse();
  }
  wxPoint InButton() const { return browse_->GetButtonRect().GetPosition() + wxPoint(5, 5); }

  CBrowseCtrl* browse_ = nullptr;
  std::deque<std::optional<wxString>> answers_;
  std::vector<FileChooserRequest> requests_;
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

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class BrowsePathTest : public BrowseTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(BrowsePathTest, accessors_follow_the_typed_and_chosen_path) {
  const PathCase& c = GetParam();
  if (c.chosen != nullptr) Choose(c.chosen);
  if (c.typed != nullptr) Type(c.typed);
  if (c.cancel) Cancel();
  std::string cwd_folder, cwd_name;
  ASSERT_TRUE(kestrin::SplitPath(WorkingFolder(), &cwd_folder, &cwd_name));
  auto expand = [&](const char* text) {
    const std::string t = text;
    return t == "<cwd>"        ? WorkingFolder()
           : t == "<cwd-dir>"  ? cwd_folder
           : t == "<cwd-name>" ? cwd_name
                               : t;
  };
  EXPECT_EQ(browse_->GetPathName().utf8_string(), c.path);
  EXPECT_EQ(browse_->GetFileDir().utf8_string(), expand(c.dir));
  EXPECT_EQ(browse_->GetFileName().utf8_string(), expand(c.file));
}

#ifdef _WIN32
// Windows' own paths: a drive's root folder is "C:".
const std::string kLongPath = "C:\\" + std::string(kestrin::kMaxFullPath, 'a');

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
const std::string kLongPath = "/" + std::string(kestrin::kMaxFullPath, 'a');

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

TEST_F(BrowseTest, a_fresh_control_describes_the_working_folder_as_a_file) {
  EXPECT_EQ(browse_->GetPathName(), "");
  std::string folder, name;
  ASSERT_TRUE(kestrin::SplitPath(WorkingFolder(), &folder, &name));
  EXPECT_EQ(browse_->GetFileDir().utf8_string(), folder);
  EXPECT_EQ(browse_->GetFileName().utf8_string(), name);
}

// --- browsing ---

TEST_F(BrowseTest, a_choice_shows_the_path_selected_and_opens_at_the_current_path) {
  Type("/lists/old.txt");
  Choose("/lists/new.txt");
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].initial_path, "/lists/old.txt");
  EXPECT_EQ(requests_[0].filter, "All files (*)|*");
  EXPECT_EQ(requests_[0].owner, frame_);
  wxTextCtrl* edit = browse_->GetEditBox();
  EXPECT_EQ(edit->GetValue(), "/lists/new.txt");
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, edit->GetLastPosition());
}

TEST_F(BrowseTest, every_browse_action_posts_a_command_with_the_control_id) {
  Choose("/lists/payees.txt");
  Cancel();
  FlushEvents();
  EXPECT_EQ(posted_, (std::vector<int>{4, 4}));
}

TEST_F(BrowseTest, a_browse_action_while_the_chooser_is_open_is_refused_and_still_posts) {
  int nested = -1;
  browse_->SetFileChooser(std::make_unique<ScriptedChooser>(&answers_, &requests_, [&] {
    nested = browse_->RunChooser();
    browse_->DoBrowse();
  }));
  answers_.push_back(wxString("/lists/payees.txt"));
  browse_->DoBrowse();
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(requests_.size(), 1u);
  EXPECT_FALSE(browse_->IsBusy());
  FlushEvents();
  EXPECT_EQ(posted_.size(), 2u);
  EXPECT_EQ(browse_->GetPathName(), "/lists/payees.txt");
}

TEST_F(BrowseTest, enter_in_the_box_opens_the_chooser) {
  SendKey(browse_->GetEditBox(), wxEVT_KEY_DOWN, WXK_RETURN);
  EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(BrowseTest, space_on_the_control_presses_and_its_release_opens_the_chooser) {
  SendKey(browse_, wxEVT_KEY_DOWN, WXK_SPACE);
  EXPECT_TRUE(browse_->IsPressed());
  EXPECT_TRUE(requests_.empty());
  SendKey(browse_, wxEVT_KEY_UP, WXK_SPACE);
  EXPECT_FALSE(browse_->IsPressed());
  EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(BrowseTest, press_and_release_on_the_button_opens_the_chooser) {
  const wxPoint p = InButton();
  SendMouse(browse_, wxEVT_MOTION, p.x, p.y);
  SendMouse(browse_, wxEVT_LEFT_DOWN, p.x, p.y, true);
  EXPECT_TRUE(browse_->IsPressed());
  SendMouse(browse_, wxEVT_LEFT_UP, p.x, p.y);
  EXPECT_FALSE(browse_->IsPressed());
  EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(BrowseTest, dragging_off_the_button_raises_it_and_releasing_outside_opens_nothing) {
  const wxPoint p = InButton();
  SendMouse(browse_, wxEVT_MOTION, p.x, p.y);
  SendMouse(browse_, wxEVT_LEFT_DOWN, p.x, p.y, true);
  SendMouse(browse_, wxEVT_MOTION, 5, 5, true);
  EXPECT_FALSE(browse_->IsPressed());
  EXPECT_FALSE(browse_->IsHover());
  // Back in while held: pressed again.
  SendMouse(browse_, wxEVT_MOTION, p.x, p.y, true);
  EXPECT_TRUE(browse_->IsPressed());
  SendMouse(browse_, wxEVT_MOTION, 5, 5, true);
  SendMouse(browse_, wxEVT_LEFT_UP, 5, 5);
  EXPECT_TRUE(requests_.empty());
  EXPECT_FALSE(browse_->HasCapture());
}

TEST_F(BrowseTest, hover_ends_when_the_pointer_leaves_or_enters_the_box) {
  const wxPoint p = InButton();
  SendMouse(browse_, wxEVT_MOTION, p.x, p.y);
  EXPECT_TRUE(browse_->IsHover());
  SendMouse(browse_, wxEVT_LEAVE_WINDOW, p.x, p.y);
  EXPECT_FALSE(browse_->IsHover());
  SendMouse(browse_, wxEVT_MOTION, p.x, p.y);
  SendMouse(browse_->GetEditBox(), wxEVT_ENTER_WINDOW, 5, 5);
  EXPECT_FALSE(browse_->IsHover());
}

TEST_F(BrowseTest, the_box_selects_all_on_gaining_focus_and_nothing_on_losing_it) {
  wxTextCtrl* edit = browse_->GetEditBox();
  edit->ChangeValue("/lists/payees.txt");
  edit->SetSelection(3, 3);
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
  auto drop_on = [](wxWindow* window, const wxString& path) {
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return false;
    wxArrayString files;
    files.push_back(path);
    files.push_back("/lists/second.txt");
    return target->OnDropFiles(5, 5, files);
  };
  Choose("/lists/chosen.txt");
  EXPECT_TRUE(drop_on(browse_->GetEditBox(), "/lists/dropped.xlsx"));
  EXPECT_EQ(browse_->GetPathName(), "/lists/dropped.xlsx") << "the first file, as typed";
  EXPECT_TRUE(drop_on(browse_, "/lists/on the button.txt"));
  EXPECT_EQ(browse_->GetPathName(), "/lists/on the button.txt");
  browse_->Disable();
  EXPECT_FALSE(drop_on(browse_, "/lists/refused.txt"));
  EXPECT_FALSE(drop_on(browse_->GetEditBox(), "/lists/refused.txt"));
  EXPECT_EQ(browse_->GetPathName(), "/lists/on the button.txt");
}

TEST_F(BrowseTest, the_tooltip_says_browse) {
  ASSERT_NE(browse_->GetToolTip(), nullptr);
  EXPECT_EQ(browse_->GetToolTipText(), "Browse");
  EXPECT_EQ(browse_->GetEditBox()->GetId(), CBrowseCtrl::kEditId);
}

// --- layout ---

TEST_F(BrowseTest, the_button_takes_the_rightmost_27_pixels_and_centres_the_picture) {
  EXPECT_EQ(browse_->GetButtonRect(), wxRect(300 - 27, 0, 27, 34));
  EXPECT_EQ(browse_->GetEditRect(), wxRect(0, 0, 273, 34));
  // Inner area 23 x 30: the picture moves by (23-16)/2 = 3 and (30-16)/2 = 7.
  EXPECT_EQ(browse_->GetGlyphRect(), wxRect(273 + 2 + 3, 2 + 7, 16, 16));
}

TEST_F(WindowTest, a_control_no_wider_than_the_button_is_all_button) {
  auto* narrow = new CBrowseCtrl(frame_, 5, wxPoint(0, 0), wxSize(27, 18));
  EXPECT_EQ(narrow->GetButtonRect(), wxRect(0, 0, 27, 18));
  EXPECT_EQ(narrow->GetEditRect().width, 0);
  // Under 20 pixels high the picture loses its lower rows.
  EXPECT_EQ(narrow->GetGlyphRect(), wxRect(2 + 3, 2, 16, 14));
}

// --- the picture ---

// The picture drawn on a background it never uses, against a reference
// rendered once and checked by eye (tests/ui/reference/, 16x16 PNG).
TEST(folder_glyph, matches_its_reference_picture_enabled_and_disabled) {
  const wxColour background(255, 0, 255);
  for (const auto& [disabled, file] :
       {std::pair{false, "folder_glyph.png"}, std::pair{true, "folder_glyph_disabled.png"}}) {
    SCOPED_TRACE(file);
    wxBitmap bitmap(kFolderGlyphSize, kFolderGlyphSize, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(wxBrush(background));
      dc.Clear();
      DrawFolderGlyph(dc, wxPoint(0, 0), disabled);
    }
    const wxImage drawn = bitmap.ConvertToImage();
    const wxImage reference(std::string(KESTRIN_UI_REFERENCE_DIR) + "/" + file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(reference.IsOk());
    ASSERT_EQ(reference.GetSize(), drawn.GetSize());
    for (int y = 0; y < kFolderGlyphSize; ++y)
      for (int x = 0; x < kFolderGlyphSize; ++x)
        EXPECT_EQ(Hex(PixelAt(drawn, x, y)), Hex(PixelAt(reference, x, y)))
            << "at (" << x << ", " << y << ")";
  }
}

TEST(folder_glyph, draws_at_its_origin_and_nowhere_else) {
  const wxColour background(255, 0, 255);
  wxBitmap bitmap(40, 40, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    DrawFolderGlyph(dc, wxPoint(12, 20), false);
  }
  const wxImage image = bitmap.ConvertToImage();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 12 && x < 28 && y >= 20 && y < 36;
      if (!inside) {
        EXPECT_EQ(Hex(PixelAt(image, x, y)), Hex(background)) << "at (" << x << ", " << y << ")";
      }
    }
  // Row 13 of the picture is outline from column 1.
  EXPECT_EQ(Hex(PixelAt(image, 12 + 1, 20 + 13)), "#000000");
}

wxImage RenderButton(CBrowseCtrl* browse) {
  const wxSize size = browse->GetClientSize();
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    browse->PaintButton(dc);
  }
  return bitmap.ConvertToImage();
}

TEST_F(BrowseTest, the_frame_is_raised_at_rest_and_sunken_while_pressed) {
  const wxRect b = browse_->GetButtonRect();
  const wxImage rest = RenderButton(browse_);
  EXPECT_EQ(Hex(PixelAt(rest, b.x, b.y + 5)), Hex(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
  EXPECT_EQ(Hex(PixelAt(rest, b.x + 5, b.y)), Hex(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
  EXPECT_EQ(Hex(PixelAt(rest, b.GetRight(), b.y + 5)), Hex(Sys(wxSYS_COLOUR_3DDKSHADOW)));
  EXPECT_EQ(Hex(PixelAt(rest, b.x + 1, b.y + 5)), Hex(Sys(wxSYS_COLOUR_3DLIGHT)));
  EXPECT_EQ(Hex(PixelAt(rest, b.GetRight() - 1, b.y + 5)), Hex(Sys(wxSYS_COLOUR_BTNSHADOW)));
  const wxRect g = browse_->GetGlyphRect();
  // Row 13 of the picture is outline from column 1.
  EXPECT_EQ(Hex(PixelAt(rest, g.x + 1, g.y + 13)), "#000000");

  SendKey(browse_, wxEVT_KEY_DOWN, WXK_SPACE);
  const wxImage pressed = RenderButton(browse_);
  EXPECT_EQ(Hex(PixelAt(pressed, b.x + 5, b.y)), Hex(Sys(wxSYS_COLOUR_3DDKSHADOW)));
  EXPECT_EQ(Hex(PixelAt(pressed, b.x + 1, b.y + 5)), Hex(Sys(wxSYS_COLOUR_BTNSHADOW)));
  // The picture moves one pixel right and down.
  EXPECT_EQ(Hex(PixelAt(pressed, g.x + 2, g.y + 14)), "#000000");
  EXPECT_EQ(Hex(PixelAt(pressed, g.x + 1, g.y + 13)), Hex(Sys(wxSYS_COLOUR_BTNFACE)));
}

TEST_F(BrowseTest, a_disabled_control_draws_a_grey_picture_and_disables_its_box) {
  browse_->Disable();
  EXPECT_FALSE(browse_->GetEditBox()->IsEnabled());
  const wxRect g = browse_->GetGlyphRect();
  const wxImage image = RenderButton(browse_);
  EXPECT_EQ(Hex(PixelAt(image, g.x + 1, g.y + 13)), "#808080");
  EXPECT_EQ(Hex(PixelAt(image, g.x + 2, g.y + 6)), "#C0C0C0");
}

}  // namespace
