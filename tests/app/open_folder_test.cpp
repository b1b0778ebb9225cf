// "Open folder" on a desktop that cannot open one: a box says so and holds
// the folder's path, ready to copy.
#include "app/open_folder.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>

#include "app/FolderPathDlg.h"
#include "dialog_test_support.h"

namespace {

TEST(open_folder, a_folder_the_desktop_opens_needs_no_box) {
  std::vector<std::string> launched;
  // The handler would close a box if one came up, so a wrong box shows as a true result and does
  // not leave the test waiting.
  const bool boxed = WhenModalOpens(
      [&] {
        OpenFolder(nullptr, "/srv/lists", [&](const wxString& folder) {
          launched.push_back(folder.utf8_string());
          return true;
        });
      },
      [](wxDialog& box) { box.EndModal(wxID_OK); });
  EXPECT_FALSE(boxed);
  EXPECT_EQ(launched, std::vector<std::string>{"/srv/lists"});
}

TEST(open_folder, without_a_file_manager_a_box_shows_the_path_to_copy) {
  // The f is written as \x66 because a hex escape takes in every hex digit after it: a plain f
  // after \xa9 would be read as part of that number.
  const wxString folder = wxString::FromUTF8("/srv/b\xc3\xa9n\xc3\xa9\x66iciaires/2024 lists");
  wxString in_box;
  bool read_only = false;
  bool all_selected = false;
  bool has_copy = false;
  const bool boxed = WhenModalOpens(
      [&] { OpenFolder(nullptr, folder, [](const wxString&) { return false; }); },
      [&](wxDialog& box) {
        auto* shown = dynamic_cast<CFolderPathDlg*>(&box);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetTitle(), "Kestrin");
        in_box = shown->PathBox().GetValue();
        read_only = !shown->PathBox().IsEditable();
        long from = 0, to = 0;
        shown->PathBox().GetSelection(&from, &to);
        // A selection covers the whole text when it runs from 0 to the last position.
        all_selected = from == 0 && to == shown->PathBox().GetLastPosition();
        has_copy = dynamic_cast<wxButton*>(shown->FindWindow(kCopyPathId)) != nullptr;
        box.EndModal(wxID_OK);
      });
  EXPECT_TRUE(boxed);
  EXPECT_EQ(in_box, folder);
  EXPECT_TRUE(read_only);
  EXPECT_TRUE(all_selected) << "Ctrl+C copies it at once";
  EXPECT_TRUE(has_copy);
}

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

}  // namespace
