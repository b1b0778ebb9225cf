// Kestrin's message boxes: within the screen however long their text, the
// text selectable and copyable, the sign of what they say, and buttons that
// either do something and stay or close the box.
#include "app/MessageDlg.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/display.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "ui/selectable_text.h"

namespace {

wxRect WorkArea(const wxWindow& window) {
  const int display = wxDisplay::GetFromWindow(&window);
  return wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
}

// Twenty upload files and their counts listed one a line, a long path each:
// a text much taller than any screen.
wxString TallText() {
  wxString text = "File is ready.\n";
  for (int line = 1; line <= 300; ++line)
    text += wxString::Format("\nUpload file: /srv/lists/2024/Ready for TIN Match (%d of 300).txt",
                             line);
  return text;
}

TEST(message_dlg, a_text_taller_than_the_screen_scrolls_inside_a_box_that_fits) {
  const wxString text = TallText();
  CMessageDlg box(nullptr, text, "Kestrin", wxICON_INFORMATION, {{wxID_OK, "&OK"}}, wxID_OK);
  const wxRect area = WorkArea(box);
  EXPECT_TRUE(area.Contains(box.GetRect())) << "box " << box.GetRect().x << "," << box.GetRect().y
                                            << " " << box.GetSize().x << "x" << box.GetSize().y;
  EXPECT_LT(box.TextWindow().GetSize().y, area.height);
  EXPECT_EQ(box.Text(), text) << "every line is there, to scroll to";
  EXPECT_TRUE(IsSelectableText(box.TextWindow()));
}

// Ctrl+C copies the whole text when the keyboard is on a button, as a
// message box of the system does.
TEST(message_dlg, ctrl_c_copies_the_whole_text) {
  const wxString text = "The payee list cannot be read: the file does not exist.\n\n/srv/a.txt";
  CMessageDlg box(nullptr, text, "Kestrin", wxICON_ERROR, {{wxID_OK, "&OK"}}, wxID_OK);
  EXPECT_EQ(box.Sign(), wxART_ERROR);
  const int result = RunModal(box, [&] {
    box.FindWindow(wxID_OK)->SetFocus();
    wxKeyEvent copy(wxEVT_CHAR_HOOK);
    copy.m_keyCode = 'C';
    copy.m_controlDown = true;
    copy.SetEventObject(box.FindWindow(wxID_OK));
    box.GetEventHandler()->ProcessEvent(copy);
    box.EndModal(wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  wxClipboardLocker clipboard;
  ASSERT_FALSE(!clipboard);
  wxTextDataObject copied;
  ASSERT_TRUE(wxTheClipboard->GetData(copied));
  EXPECT_EQ(copied.GetText(), text);
}

TEST(message_dlg, each_kind_of_box_has_its_sign) {
  const std::pair<long, wxArtID> signs[] = {{wxICON_ERROR, wxART_ERROR},
                                            {wxICON_WARNING, wxART_WARNING},
                                            {wxICON_INFORMATION, wxART_INFORMATION},
                                            {wxICON_QUESTION, wxART_QUESTION}};
  for (const auto& [icon, sign] : signs) {
    CMessageDlg box(nullptr, "text", "Kestrin", icon, {{wxID_OK, "&OK"}}, wxID_OK);
    EXPECT_EQ(box.Sign(), sign);
  }
}

// A button with an action does it and the box stays; the others end the
// box with their id, and Escape with the escape id.
TEST(message_dlg, action_buttons_stay_and_the_others_close) {
  int actions = 0;
  for (const int closing : {static_cast<int>(wxID_OK), static_cast<int>(WXK_ESCAPE)}) {
    CMessageDlg box(nullptr, "File is ready.", "Kestrin", wxICON_INFORMATION,
                    {{wxID_HELP, "Open &folder", [&] { ++actions; }},
                     {wxID_CANCEL, "Cancel"},
                     {wxID_OK, "&OK"}},
                    wxID_CANCEL);
    bool stayed = false;
    const int result = RunModal(box, [&] {
      wxCommandEvent open(wxEVT_BUTTON, wxID_HELP);
      open.SetEventObject(box.FindWindow(wxID_HELP));
      box.FindWindow(wxID_HELP)->GetEventHandler()->ProcessEvent(open);
      FlushEvents();
      stayed = box.IsModal();
      if (closing == WXK_ESCAPE) {
        SendCharHook(box, WXK_ESCAPE);
      } else {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(box.FindWindow(wxID_OK));
        box.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
      }
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, closing == WXK_ESCAPE ? wxID_CANCEL : wxID_OK);
  }
  EXPECT_EQ(actions, 2);
}

}  // namespace
