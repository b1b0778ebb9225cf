#include "app/message_box_sink.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/control.h>
#include <wx/dialog.h>

#include <set>
#include <string>
#include <vector>

#include "app/wrap_text.h"
#include "dialog_test_support.h"

namespace {

// A 224-character path in a failure: every line of the box fits the width,
// the path breaks only after a "/", and nothing is lost.
TEST(message_box_sink, wraps_a_long_path_and_keeps_every_character) {
  // The loop adds 21 characters at a time to the first 11 and ends at exactly 200 after nine
  // rounds. The file name makes that 211, and the resize pads it with 13 x's to 224.
  std::string path = "/home/clerk";
  while (path.size() < 200) path += "/payroll 2024 quarter";
  path += "/payees.txt";
  path.resize(224, 'x');
  const std::string message = "cannot read \"" + path + "\": No such file or directory";
  wxString shown;
  long style = 0;
  wxString title;
  MessageBoxSink sink(
      nullptr, [&](const wxString& text, const wxString& box_title, long box_style, wxWindow*) {
        shown = text;
        title = box_title;
        style = box_style;
        return wxOK;
      });
  sink.Error(message);
  EXPECT_EQ(title, "Kestrin");
  EXPECT_EQ(style, wxOK | wxICON_ERROR);
  std::string joined;
  // The '\0' turns off wxSplit's escape character, a backslash by default, so that every newline
  // splits.
  for (const wxString& line : wxSplit(shown, '\n', '\0')) {
    EXPECT_LE(line.length(), kMessageWidth) << line;
    joined += line.utf8_string() + "\n";
  }
  // Undo the breaks: those after "/" joined directly, the others were spaces.
  std::string rebuilt;
  // A break in the middle of a word comes back as an extra space and fails the comparison. The
  // newline added after the last line is dropped, since nothing follows it.
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] != '\n') {
      rebuilt += joined[i];
    } else if (i + 1 < joined.size() && !rebuilt.empty() && rebuilt.back() != '/') {
      rebuilt += ' ';
    }
  }
  EXPECT_EQ(rebuilt, message);
}

TEST(message_box_sink, ready_shows_the_details_and_opens_the_folder_or_report_on_request) {
  std::vector<std::string> opened;
  int answer = wxID_OK;
  wxString shown;
  long style = 0;
  MessageBoxSink sink(
      nullptr,
      [&](const wxString& text, const wxString&, long box_style, wxWindow*) {
        shown = text;
        style = box_style;
        return answer;
      },
      [&](const wxString& folder, const wxString& select) {
        opened.push_back("folder " + folder.utf8_string() + " " + select.utf8_string());
      },
      [&](const wxString& file) { opened.push_back("file " + file.utf8_string()); });
  const char* workbook = "/srv/answers/Tin Match Results.xlsx";
  sink.Ready("File is ready.\n\n3 lines converted, 100.0% matched.", "/srv/answers", workbook,
             "Open &workbook");
  EXPECT_EQ(shown, "File is ready.\n\n3 lines converted, 100.0% matched.");
  EXPECT_EQ(style, wxOK | wxHELP | wxAPPLY | wxICON_INFORMATION);
  EXPECT_TRUE(opened.empty()) << "OK opens nothing";
  answer = kOpenFolderButton;
  sink.Ready("File is ready.", "/srv/answers", workbook, "Open &workbook");
  answer = kOpenFileButton;
  sink.Ready("File is ready.", "/srv/answers", workbook, "Open &workbook");
  EXPECT_EQ(opened,
            (std::vector<std::string>{"folder /srv/answers /srv/answers/Tin Match Results.xlsx",
                                      "file /srv/answers/Tin Match Results.xlsx"}));
}

// The real box: "Open folder" and "Open report" beside OK, no two with the
// same mnemonic; each does its job and leaves the box open, so its counts
// stay on the screen, until OK.
TEST(message_box_sink, the_real_ready_box_opens_folder_and_report_and_stays_open) {
  std::vector<std::string> opened;
  MessageBoxSink sink(
      nullptr, {},
      [&](const wxString& folder, const wxString&) { opened.push_back(folder.utf8_string()); },
      [&](const wxString& file) { opened.push_back(file.utf8_string()); });
  std::vector<std::string> labels;
  std::vector<bool> open_after;
  const bool shown = WhenModalOpens(
      [&] {
        sink.Ready("File is ready.\n\n1 of 1 rows are ready to upload.", "/srv/lists",
                   "/srv/lists/Potential Errors.txt", "Open &report");
      },
      [&](wxDialog& box) {
        EXPECT_EQ(box.GetTitle(), "Kestrin");
        for (const int id : {kOpenFolderButton, kOpenFileButton, static_cast<int>(wxID_OK)}) {
          auto* button = dynamic_cast<wxButton*>(box.FindWindow(id));
          ASSERT_NE(button, nullptr) << id;
          labels.push_back(button->GetLabel().utf8_string());
          wxCommandEvent click(wxEVT_BUTTON, id);
          click.SetEventObject(button);
          button->GetEventHandler()->ProcessEvent(click);
          FlushEvents();
          // OK ends the box (sink.Ready returns); the others leave it open.
          if (id != wxID_OK) open_after.push_back(box.IsModal());
        }
      });
  EXPECT_TRUE(shown);
  EXPECT_EQ(labels, (std::vector<std::string>{"Open &folder", "Open &report", "&OK"}));
  // No two buttons share a mnemonic: Alt and a letter press one of them.
  std::set<wxUniChar> letters;
  for (const std::string& label : labels) {
    wxString text;
    const int accel = wxControl::FindAccelIndex(wxString::FromUTF8(label), &text);
    ASSERT_GE(accel, 0) << label;
    letters.insert(wxString(text[static_cast<std::size_t>(accel)]).Lower()[0]);
  }
  EXPECT_EQ(letters.size(), labels.size());
  EXPECT_EQ(open_after, (std::vector<bool>{true, true}));
  EXPECT_EQ(opened, (std::vector<std::string>{"/srv/lists", "/srv/lists/Potential Errors.txt"}));
}

// A cancelled job gets the information sign: nothing went wrong.
TEST(message_box_sink, a_cancelled_job_is_told_with_the_information_sign) {
  wxString shown;
  long style = 0;
  MessageBoxSink sink(nullptr,
                      [&](const wxString& text, const wxString&, long box_style, wxWindow*) {
                        shown = text;
                        style = box_style;
                        return wxID_OK;
                      });
  sink.Cancelled();
  EXPECT_EQ(Unwrapped(shown), std::string(kestrin::kJobCancelled));
  EXPECT_EQ(style, wxOK | wxICON_INFORMATION);
}

// The real question box names its answers on its buttons; only the first
// one says yes.
TEST(message_box_sink, a_question_names_its_answers_on_its_buttons) {
  MessageBoxSink sink(nullptr);
  for (const int button : {wxID_YES, wxID_NO}) {
    std::vector<std::string> labels;
    // Starts as the opposite of the expected answer: false for the Yes round, true for the No
    // round. An Ask that never returned a value would then fail the last check.
    bool answer = button == wxID_NO;
    const bool shown = WhenModalOpens(
        [&] { answer = sink.Ask("Stop the job?", "&Stop and close", "&Keep running"); },
        [&](wxDialog& box) {
          for (const int id : {wxID_YES, wxID_NO}) {
            auto* choice = dynamic_cast<wxButton*>(box.FindWindow(id));
            ASSERT_NE(choice, nullptr);
            labels.push_back(choice->GetLabel().utf8_string());
          }
          box.EndModal(button);
        });
    EXPECT_TRUE(shown);
    EXPECT_EQ(labels, (std::vector<std::string>{"&Stop and close", "&Keep running"}));
    EXPECT_EQ(answer, button == wxID_YES);
  }
}

}  // namespace
