// The dialogs' layout: every control where its template puts it, every text
// whole inside its rectangle, in the theme's colours and the desktop's font.
#include "app/kestrin_templates.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AboutDlg.h"
#include "app/KestrinDlg.h"
#include "dialog_test_support.h"
#include "prepare/list_kinds.h"
#include "prepare/name_pass.h"
#include "support/toolkit_theme.h"
#include "ui/BtnST.h"

namespace {

wxRect DialogUnitRect(const wxWindow& dialog, const TemplateControl& control) {
  return wxRect(dialog.ConvertDialogToPixels(wxPoint(control.x, control.y)),
                dialog.ConvertDialogToPixels(wxSize(control.cx, control.cy)));
}

std::string Describe(const TemplateControl& control) {
  return "control " + std::to_string(control.id) + " \"" + control.text + "\" at " +
         std::to_string(control.x) + "," + std::to_string(control.y);
}

// Where the template puts each control, as the layout found it: across as
// converted, unless the screen was too narrow for the dialog (then only the
// order across is kept); down wherever texts above it grew. So every control
// keeps its place across, its size (a text may be taller), and its order
// down the dialog: what lay wholly above (or left of) another still does.
// The windows follow the template in the tab order of the window that holds
// them.
void ExpectTemplateLayout(const wxWindow& parent, const DialogTemplate& dialog_template,
                          const std::vector<wxWindow*>& windows, bool squeezed = false) {
  ASSERT_EQ(windows.size(), dialog_template.controls.size());
  const wxWindowList& children = parent.GetChildren();
  auto child = children.begin();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const TemplateControl& control = dialog_template.controls[i];
    SCOPED_TRACE(Describe(control));
    ASSERT_NE(windows[i], nullptr);
    const wxRect converted = DialogUnitRect(parent, control);
    const wxRect laid_out = windows[i]->GetRect();
    if (!squeezed) {
      EXPECT_EQ(laid_out.x, converted.x);
      EXPECT_EQ(laid_out.width, converted.width);
    }
    EXPECT_GE(laid_out.y, converted.y);
    const bool grows = control.kind == TemplateKind::Static ||
                       control.kind == TemplateKind::StaticCentred ||
                       control.kind == TemplateKind::GroupBox;
    if (grows) {
      EXPECT_GE(laid_out.height, converted.height);
    } else {
      EXPECT_EQ(laid_out.height, converted.height);
    }
    if (control.id != -1) {
      EXPECT_EQ(windows[i]->GetId(), control.id);
    }
    ASSERT_NE(child, children.end());
    EXPECT_EQ(*child, windows[i]) << "tab order";
    ++child;
    for (std::size_t j = 0; j < windows.size(); ++j) {
      const TemplateControl& other = dialog_template.controls[j];
      if (other.y >= control.y + control.cy) {
        EXPECT_LE(laid_out.GetBottom(), windows[j]->GetRect().GetTop())
            << "still above " << Describe(other);
      }
      if (other.x >= control.x + control.cx) {
        EXPECT_LE(laid_out.GetRight(), windows[j]->GetRect().GetLeft())
            << "still left of " << Describe(other);
      }
    }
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
    // Spaces at the end of a line show nothing.
    wxString shown = label->GetLabel();
    while (shown.Replace(" \n", "\n") > 0) {
    }
    const wxSize text = dc.GetMultiLineTextExtent(shown);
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

// The colour a button writes its caption in, as a subclass of it reads it.
struct ButtonColours : CButtonST {
  static wxColour TextOf(const CButtonST& button) {
    return (button.*&ButtonColours::GetStateColor)(CButtonST::TextNormal);
  }
};

TEST_F(MainDialogLayout, every_control_keeps_its_place_and_order_in_tab_order) {
  const wxScrolledWindow& content = dialog_->ContentWindow();
  const int full = content.ConvertDialogToPixels(wxSize(MainDialogTemplate().cx, 0)).x;
  const bool squeezed = full > RoomOnScreen(*dialog_).x;
  ExpectTemplateLayout(content, MainDialogTemplate(), dialog_->TemplateWindows(), squeezed);
}

TEST_F(MainDialogLayout, every_text_is_whole_inside_its_rectangle) {
  ExpectTextsFit(MainDialogTemplate(), dialog_->TemplateWindows());
}

// The texts of `dialog` stand in the theme's page colours, the dialog's page
// is that colour, and its buttons' captions are the theme's button text.
void ExpectPageColours(CKestrinDlg& dialog) {
  EXPECT_EQ(dialog.GetBackgroundColour(), PageColour());
  EXPECT_EQ(dialog.ContentWindow().GetBackgroundColour(), PageColour());
  EXPECT_EQ(dialog.PageBrush().GetColour(), PageColour());
  for (wxWindow* window : dialog.TemplateWindows()) {
    if (dynamic_cast<wxStaticText*>(window) == nullptr) continue;
    SCOPED_TRACE(Unwrapped(window->GetLabel()));
    EXPECT_EQ(window->GetForegroundColour(), PageTextColour());
    EXPECT_EQ(window->GetBackgroundColour(), PageColour());
  }
  for (CButtonST* button : {&dialog.RunButton(), &dialog.ConvertButton()}) {
    EXPECT_EQ(ButtonColours::TextOf(*button), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  }
}

int Brightness(const wxColour& colour) {
  return (colour.Red() * 299 + colour.Green() * 587 + colour.Blue() * 114) / 1000;
}

// The desktop's font at the desktop's size, for every text: none is shrunk
// to fit. The colours are the theme's for a page: black on white in a light
// theme.
TEST_F(MainDialogLayout, every_text_stands_in_the_page_colours_in_the_desktops_font) {
  const wxFont desktop = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  int texts = 0;
  for (wxWindow* window : dialog_->TemplateWindows()) {
    if (dynamic_cast<wxStaticText*>(window) == nullptr || window->GetId() == IDC_PROGRESS ||
        window->GetId() == IDC_PROGRESS_BAR)
      continue;
    ++texts;
    SCOPED_TRACE(Unwrapped(window->GetLabel()));
    EXPECT_EQ(window->GetFont().GetFractionalPointSize(), desktop.GetFractionalPointSize());
  }
  EXPECT_EQ(texts, 17);
  ExpectPageColours(*dialog_);
  EXPECT_GT(Brightness(PageColour()), Brightness(PageTextColour())) << "a light theme";
}

// A dark or high-contrast theme chosen while the window is open, or before
// it opens, gives light text on a dark page, the theme's own colours.
TEST(main_dialog_colours, follow_a_dark_or_high_contrast_theme) {
  for (const auto kind : {kestrin::testing::DesktopTheme::kDark,
                          kestrin::testing::DesktopTheme::kHighContrastInverse}) {
    SCOPED_TRACE(kind == kestrin::testing::DesktopTheme::kDark ? "dark" : "high contrast");
    auto open_before = std::make_unique<CKestrinDlg>();
    open_before->Show();
    FlushEvents();
    {
      const kestrin::testing::DesktopTheme theme(kind);
      FlushEvents();
      EXPECT_LT(Brightness(PageColour()), Brightness(PageTextColour())) << "the theme is dark";
      ExpectPageColours(*open_before);
      CKestrinDlg opened_after;
      opened_after.Show();
      FlushEvents();
      ExpectPageColours(opened_after);
    }
    FlushEvents();
    ExpectPageColours(*open_before);
    EXPECT_GT(Brightness(PageColour()), Brightness(PageTextColour())) << "light again";
  }
}

// On a screen with room for less than the whole dialog (at twice the scale
// 1280x1024 is 640x512; at 1.5 times the font 1024x768 holds less than
// half of it), the dialog is squeezed across, its texts wrap and grow in the
// desktop's font, and what the screen cannot hold scrolls.
TEST(main_dialog_layout, on_a_small_screen_texts_wrap_whole_and_the_rest_scrolls) {
  for (const wxSize room : {wxSize(624, 464), wxSize(500, 300)}) {
    SCOPED_TRACE(std::to_string(room.x) + "x" + std::to_string(room.y));
    wxDialog dialog(nullptr, wxID_ANY, "");
    auto* scroller = new wxScrolledWindow(&dialog, wxID_ANY);
    const std::vector<wxWindow*> windows =
        BuildFromTemplate(dialog, MainDialogTemplate(), scroller, room);
    ExpectTextsFit(MainDialogTemplate(), windows);
    const wxFont desktop = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    for (wxWindow* window : windows)
      EXPECT_EQ(window->GetFont().GetFractionalPointSize(), desktop.GetFractionalPointSize());
    EXPECT_LE(dialog.GetClientSize().x, room.x);
    EXPECT_LE(dialog.GetClientSize().y, room.y);
    const wxSize virtual_size = scroller->GetVirtualSize();
    EXPECT_GT(virtual_size.y, room.y) << "it scrolls down";
    for (wxWindow* window : windows) {
      EXPECT_LE(window->GetRect().GetRight(), virtual_size.x) << Unwrapped(window->GetLabel());
      EXPECT_LE(window->GetRect().GetBottom(), virtual_size.y) << Unwrapped(window->GetLabel());
    }
  }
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

// The instructions say how many kinds of file the run takes, and between
// them name each kind's extension.
TEST(main_dialog_template, the_instructions_count_and_name_every_kind_of_list) {
  const char* const numbers[] = {"no", "one", "two", "three", "four", "five", "six", "seven"};
  ASSERT_LT(kestrin::kListKinds.size(), std::size(numbers));
  std::string instructions;  // all but the list beside the box
  for (const TemplateControl& control : MainDialogTemplate().controls) {
    if (std::string(control.text).rfind("(.", 0) != 0)
      instructions += std::string(control.text) + "\n";
  }
  EXPECT_NE(instructions.find("accepts " + std::string(numbers[kestrin::kListKinds.size()]) +
                              " kinds of files"),
            std::string::npos);
  for (const kestrin::ListKind& kind : kestrin::kListKinds) {
    const std::string extension = "." + std::string(kind.extension);
    bool named = false;  // as a whole word: ".xls" inside ".xlsx" does not count
    for (std::size_t at = instructions.find(extension); at != std::string::npos && !named;
         at = instructions.find(extension, at + 1)) {
      named = !std::isalnum(static_cast<unsigned char>(instructions[at + extension.size()]));
    }
    EXPECT_TRUE(named) << extension;
  }
}

// The instructions are true today: the service's forms include 1099-K and
// NEC, a list may carry account numbers and a password, and a long one is
// split into several upload files.
TEST(main_dialog_template, the_instructions_tell_todays_forms_accounts_passwords_and_splits) {
  std::string instructions;
  for (const TemplateControl& control : MainDialogTemplate().controls)
    instructions += std::string(control.text) + "\n";
  for (const char* said : {"1099-B", " K,", "MISC", " NEC,", "account number", "password-protected",
                           "split into Ready for TIN Match (1 of 2).txt", "100,000"}) {
    EXPECT_NE(instructions.find(said), std::string::npos) << said;
  }
  EXPECT_EQ(instructions.find("six information returns"), std::string::npos) << "there are more";
}

// Run and Convert have mnemonics of their own (Alt+R, Alt+C), and the keyboard
// goes through the dialog in reading order: the payee list's box, Run, the
// results file's box, Convert.
TEST(main_dialog_template, run_and_convert_have_mnemonics_and_tab_in_reading_order) {
  std::vector<int> tab_stops;
  for (const TemplateControl& control : MainDialogTemplate().controls) {
    if (control.kind == TemplateKind::PushButton) tab_stops.push_back(control.id);
    if (control.id == IDC_RUN) {
      EXPECT_STREQ(control.text, "&Run");
    }
    if (control.id == IDC_CONVERT) {
      EXPECT_STREQ(control.text, "&Convert");
    }
  }
  EXPECT_EQ(tab_stops,
            (std::vector<int>{IDC_BROWSE_INPUT, IDC_RUN, IDC_BROWSE_RESULTS, IDC_CONVERT}));
}

// The steps are numbered 1, 2, 3, ... down the dialog, each number once.
TEST(main_dialog_template, the_steps_are_numbered_once_each_in_order_down_the_dialog) {
  std::vector<std::pair<int, int>> steps;  // (y, number)
  for (const TemplateControl& control : MainDialogTemplate().controls) {
    const std::string text = control.text;
    if (text.size() >= 2 && std::isdigit(static_cast<unsigned char>(text[0])) && text[1] == '.')
      steps.emplace_back(control.y, text[0] - '0');
  }
  std::sort(steps.begin(), steps.end());
  ASSERT_FALSE(steps.empty());
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(steps[i].second, static_cast<int>(i) + 1) << "step at " << steps[i].first;
}

// The sentence about valid names names exactly the characters the name pass
// keeps: every printable ASCII character it names is valid, every other is
// not.
TEST(main_dialog_template, the_valid_name_sentence_names_what_the_name_pass_keeps) {
  std::string sentence;
  for (const TemplateControl& control : MainDialogTemplate().controls) {
    const std::string text = control.text;
    if (text.rfind("A valid name consists of ", 0) == 0) sentence = text;
  }
  ASSERT_FALSE(sentence.empty());
  const std::size_t from = std::string("A valid name consists of ").size();
  std::string named = sentence.substr(from, sentence.find(".  ", from) - from);
  // "A-Z, a-z, 0-9, space, hyphen and &&": the parts, "&&" being one "&".
  std::set<char> valid;
  for (std::size_t at = 0; at < named.size();) {
    std::size_t end = named.find(", ", at);
    std::size_t skip = 2;
    if (const std::size_t and_at = named.find(" and ", at); and_at < end) {
      end = and_at;
      skip = 5;
    }
    const std::string part = named.substr(at, end - at);
    if (part.size() == 3 && part[1] == '-') {
      for (char c = part[0]; c <= part[2]; ++c) valid.insert(c);
    } else if (part == "space") {
      valid.insert(' ');
    } else if (part == "hyphen") {
      valid.insert('-');
    } else if (part == "&&") {
      valid.insert('&');
    } else {
      ADD_FAILURE() << "unknown part \"" << part << "\"";
    }
    at = end == std::string::npos ? named.size() : end + skip;
  }
  for (char c = ' '; c <= '~'; ++c) {
    EXPECT_EQ(valid.count(c) == 1, !kestrin::HasInvalidNameChar(std::string(1, c)))
        << "'" << c << "'";
  }
  // And the length the names are cut to.
  EXPECT_NE(
      sentence.find("Names are cut to " + std::to_string(kestrin::kMaxNameLength) + " characters;"),
      std::string::npos)
      << sentence;
}

// One version everywhere: the window and the about box show the project's
// version, the one the package, the desktop files and kestrin-cli carry.
TEST(dialog_templates, the_window_and_the_about_box_show_the_projects_version) {
  auto naming_a_version = [](const DialogTemplate& dialog_template) {
    std::vector<std::string> texts;
    for (const TemplateControl& control : dialog_template.controls)
      if (std::string(control.text).find("Version") != std::string::npos)
        texts.emplace_back(control.text);
    return texts;
  };
  EXPECT_EQ(naming_a_version(MainDialogTemplate()),
            std::vector<std::string>{"Version " KESTRIN_VERSION});
  EXPECT_EQ(naming_a_version(AboutDialogTemplate()),
            std::vector<std::string>{"Kestrin Version " KESTRIN_VERSION});
}

TEST(about_box_layout, every_control_keeps_its_place_and_every_text_fits) {
  CAboutDlg about;
  about.Show();
  FlushEvents();
  ExpectTemplateLayout(about, AboutDialogTemplate(), about.TemplateWindows());
  ExpectTextsFit(AboutDialogTemplate(), about.TemplateWindows());
}

}  // namespace
