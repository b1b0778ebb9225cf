// "Open folder" and "Open report": the desktop is asked (a test stands in for
// it here; tests/app/accessibility_check.py asks the real one), and where it
// cannot, a box says so and holds the path, ready to copy.
#include "app/open_folder.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "app/FolderPathDlg.h"
#include "dialog_test_support.h"

namespace {

struct Asked {
  std::string path;
  bool folder;
  std::string select;
};

TEST(open_folder, what_the_desktop_opens_needs_no_box) {
  std::vector<Asked> asked;
  const DesktopLauncher launcher = [&](const DesktopTarget& target) {
    asked.push_back({target.path.utf8_string(), target.folder, target.select.utf8_string()});
    return true;
  };
  const bool boxed = WhenModalOpens(
      [&] {
        OpenFolder(nullptr, "/srv/lists", "/srv/lists/Potential Errors.txt", launcher);
        OpenFile(nullptr, "/srv/lists/Potential Errors.txt", launcher);
      },
      [](wxDialog& box) { box.EndModal(wxID_OK); });
  EXPECT_FALSE(boxed);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].path, "/srv/lists");
  EXPECT_TRUE(asked[0].folder);
  EXPECT_EQ(asked[0].select, "/srv/lists/Potential Errors.txt") << "selected where it can be";
  EXPECT_EQ(asked[1].path, "/srv/lists/Potential Errors.txt");
  EXPECT_FALSE(asked[1].folder);
}

// What the box holds when the desktop could not open a folder or a file.
struct Refused {
  bool folder;
  std::string path;
  std::string says;  // how its text begins
};

class RefusedTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedTest, a_box_shows_the_path_to_copy) {
  const Refused& refused = GetParam();
  const wxString path = wxString::FromUTF8(refused.path);
  const DesktopLauncher cannot = [](const DesktopTarget&) { return false; };
  wxString in_box;
  std::string said;
  bool read_only = false;
  bool all_selected = false;
  bool has_copy = false;
  const bool boxed = WhenModalOpens(
      [&] {
        if (refused.folder) {
          OpenFolder(nullptr, path, {}, cannot);
        } else {
          OpenFile(nullptr, path, cannot);
        }
      },
      [&](wxDialog& box) {
        auto* shown = dynamic_cast<CFolderPathDlg*>(&box);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetTitle(), "Kestrin");
        for (wxWindow* child : shown->GetChildren())
          if (auto* text = dynamic_cast<wxStaticText*>(child)) said = Unwrapped(text->GetLabel());
        in_box = shown->PathBox().GetValue();
        read_only = !shown->PathBox().IsEditable();
        long from = 0, to = 0;
        shown->PathBox().GetSelection(&from, &to);
        all_selected = from == 0 && to == shown->PathBox().GetLastPosition();
        has_copy = dynamic_cast<wxButton*>(shown->FindWindow(kCopyPathId)) != nullptr;
        box.EndModal(wxID_OK);
      });
  EXPECT_TRUE(boxed);
  EXPECT_EQ(said.rfind(refused.says, 0), 0u) << said;
  EXPECT_EQ(in_box, path);
  EXPECT_TRUE(read_only);
  EXPECT_TRUE(all_selected) << "Ctrl+C copies it at once";
  EXPECT_TRUE(has_copy);
}

INSTANTIATE_TEST_SUITE_P(open_folder, RefusedTest,
                         ::testing::Values(Refused{true,
                                                   "/srv/b\xc3\xa9n\xc3\xa9\x66iciaires/2024 lists",
                                                   "No file manager could be opened."},
                                           Refused{false, "/srv/lists/Potential Errors.txt",
                                                   "No program could be opened for this file."}));

// "Copy path" puts the whole path on the clipboard.
TEST(open_folder, copy_path_puts_the_path_on_the_clipboard) {
  CFolderPathDlg box(nullptr, "/srv/lists/2024");
  // The copy comes before the locker below, which opens the clipboard for reading and closes it at
  // the end of the test.
  ASSERT_TRUE(box.CopyPath());
  wxClipboardLocker clipboard;
  // wxClipboardLocker reports a failed open through its operator!, hence the double negative.
  ASSERT_FALSE(!clipboard);
  wxTextDataObject text;
  ASSERT_TRUE(wxTheClipboard->GetData(text));
  EXPECT_EQ(text.GetText(), "/srv/lists/2024");
}

// A folder that is not there is not opened by anyone: the real desktop says
// it cannot, and the box follows.
TEST(open_folder, the_desktop_refuses_a_folder_that_is_not_there) {
  EXPECT_FALSE(LaunchInDesktop(
      {wxString::FromUTF8("/nonexistent/kestrin-test-\xc3\xa9/no such folder"), true, {}}));
}

}  // namespace
