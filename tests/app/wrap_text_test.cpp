#include "ui/wrap_text.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <string>
#include <vector>

#include "ui/message_box_sink.h"

namespace {

struct WrapCase {
  const char* name;
  const char* text;
  std::size_t width;
  const char* wrapped;
};

TEST(wrap_text, breaks_at_spaces_then_after_slashes_then_anywhere) {
  const WrapCase cases[] = {
      {"fits", "File is ready.", 20, "File is ready."},
      {"at the last space that fits", "cannot read the payee list", 12,
       "cannot read\nthe payee\nlist"},
      {"a path after a slash", "/srv/lists/2024/payees.txt", 12, "/srv/lists/\n2024/\npayees.txt"},
      {"a word longer than the width", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"line breaks stay", "one\ntwo three", 5, "one\ntwo\nthree"},
      {"no width: unchanged", "a b c", 0, "a b c"},
  };
  for (const WrapCase& c : cases)
    EXPECT_EQ(WrapText(c.text, c.width).utf8_string(), c.wrapped) << c.name;
}

// A 224-character path in a failure: every line of the box fits the width,
// the path breaks only after a "/", and nothing is lost.
TEST(message_box_sink, wraps_a_long_path_and_keeps_every_character) {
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
  for (const wxString& line : wxSplit(shown, '\n', '\0')) {
    EXPECT_LE(line.length(), kMessageWidth) << line;
    joined += line.utf8_string() + "\n";
  }
  // Undo the breaks: those after "/" joined directly, the others were spaces.
  std::string rebuilt;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] != '\n') {
      rebuilt += joined[i];
    } else if (i + 1 < joined.size() && !rebuilt.empty() && rebuilt.back() != '/') {
      rebuilt += ' ';
    }
  }
  EXPECT_EQ(rebuilt, message);
}

TEST(message_box_sink, ready_shows_the_details_and_opens_the_folder_on_request) {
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
      [&](const wxString& folder) { opened.push_back(folder.utf8_string()); });
  sink.Ready("3 lines converted, 100.0% matched.", "/srv/answers");
  EXPECT_EQ(shown, "File is ready.\n\n3 lines converted, 100.0% matched.");
  EXPECT_EQ(style, wxOK | wxHELP | wxICON_INFORMATION);
  EXPECT_TRUE(opened.empty()) << "OK opens nothing";
  answer = wxID_HELP;
  sink.Ready("", "/srv/answers");
  EXPECT_EQ(shown, "File is ready.");
  EXPECT_EQ(opened, std::vector<std::string>{"/srv/answers"});
}

}  // namespace
