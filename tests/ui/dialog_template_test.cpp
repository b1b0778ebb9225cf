/*
 * Builds real dialogs from small templates and inspects the windows BuildFromTemplate returns.
 * Square serves as the picture source and records each request in `asked`, which outlives the
 * single test, so the picture tests clear it first. The last test builds into a scrolled window
 * with limited room and checks the text's growth, the button's shift and the scroll range.
 */
#include "ui/dialog_template.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The pictures the template's source was asked for, by name and size.
std::vector<std::pair<std::string, wxSize>> asked;

// Requests are recorded before the name is looked at, so a name that gets only an invalid bitmap
// appears in `asked` as well.
wxBitmap Square(std::string_view name, const wxSize& size, double) {
  asked.emplace_back(name, size);
  return name == "square" ? wxBitmap(size.x, size.y, 24) : wxBitmap();
}

// Both controls measure 20 by 20 dialog units, so one converted size is expected for both
// requests.
constexpr TemplateControl kControls[] = {
    {TemplateKind::Bitmap, -1, 10, 10, 20, 20, "square"},
    {TemplateKind::Icon, -1, 40, 10, 20, 20, "missing"},
};

// Hands out bitmaps rather than windows, because the dialog and its controls are destroyed on
// return. A window that is no wxStaticBitmap yields an invalid bitmap, which keeps the list in
// step with the windows. `size` receives 20 by 20 dialog units in this dialog's pixels.
std::vector<wxBitmap> BuildPictures(const DialogTemplate& dialog_template, wxSize* size) {
  wxDialog dialog(nullptr, wxID_ANY, "");
  std::vector<wxBitmap> pictures;
  for (wxWindow* window : BuildFromTemplate(dialog, dialog_template)) {
    auto* picture = dynamic_cast<wxStaticBitmap*>(window);
    pictures.push_back(picture != nullptr ? picture->GetBitmap() : wxBitmap());
  }
  *size = dialog.ConvertDialogToPixels(wxSize(20, 20));
  return pictures;
}

TEST(dialog_template, pictures_come_from_the_templates_source_at_the_controls_size) {
  asked.clear();
  wxSize size;
  const std::vector<wxBitmap> pictures =
      BuildPictures({1, "Pictures", 80, 40, kControls, Square}, &size);
  ASSERT_EQ(pictures.size(), 2u);
  ASSERT_TRUE(pictures[0].IsOk());
  EXPECT_EQ(pictures[0].GetSize(), size);
  EXPECT_FALSE(pictures[1].IsOk()) << "a name the source does not know";
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, wxSize>>{{"square", size}, {"missing", size}}));
}

TEST(dialog_template, without_a_source_the_pictures_stay_empty) {
  asked.clear();
  wxSize size;
  // The initializer ends before the picture source, so that field keeps its default.
  const std::vector<wxBitmap> pictures = BuildPictures({1, "Pictures", 80, 40, kControls}, &size);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_FALSE(pictures[0].IsOk());
  EXPECT_FALSE(pictures[1].IsOk());
  EXPECT_TRUE(asked.empty());
}

// A long text over a button, built for a small screen: the text keeps the
// desktop's font and wraps to as many lines as it needs, the button moves
// below it, and the dialog takes what the screen holds and scrolls down.
TEST(dialog_template, a_text_grows_in_the_desktops_font_and_a_small_screen_scrolls) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "several words ";
  const TemplateControl controls[] = {
      {TemplateKind::Static, -1, 5, 5, 190, 8, words.c_str()},
      {TemplateKind::PushButton, 77, 5, 20, 50, 14, "OK"},
  };
  wxDialog dialog(nullptr, wxID_ANY, "");
  // A child of the dialog, which destroys it; the test must not delete it.
  auto* scroller = new wxScrolledWindow(&dialog, wxID_ANY);
  const wxSize room(300, 120);
  const std::vector<wxWindow*> windows =
      BuildFromTemplate(dialog, {1, "Small", 200, 40, controls}, scroller, room);
  ASSERT_EQ(windows.size(), 2u);
  auto* text = dynamic_cast<wxStaticText*>(windows[0]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetFont().GetPointSize(),
            wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
  EXPECT_GT(text->GetSize().y, 4 * text->GetCharHeight()) << "many lines";
  // The template leaves 20 - 5 - 8 = 7 dialog units between text and button. Each term is
  // converted by itself, since every conversion rounds to whole pixels and converting 7 at once
  // could differ by a pixel.
  const int gap = scroller->ConvertDialogToPixels(wxPoint(0, 20)).y -
                  scroller->ConvertDialogToPixels(wxPoint(0, 5)).y -
                  scroller->ConvertDialogToPixels(wxSize(0, 8)).y;
  EXPECT_EQ(windows[1]->GetPosition().y - (text->GetPosition().y + text->GetSize().y), gap)
      << "the button moved down as far as the text grew";
  // The width may stay below the room, but the height must equal it, because the grown text makes
  // the content taller than the room.
  EXPECT_LE(dialog.GetClientSize().x, room.x);
  EXPECT_EQ(dialog.GetClientSize().y, room.y);
  EXPECT_GT(scroller->GetVirtualSize().y, room.y) << "the rest scrolls";
  EXPECT_GE(scroller->GetVirtualSize().y, windows[1]->GetRect().GetBottom());
}

}  // namespace
