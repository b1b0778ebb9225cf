#include "ui/dialog_template.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// On a screen too small for the dialog, the face shrinks until it fits,
// never below the smallest size.
TEST(dialog_fit, takes_the_largest_point_size_that_fits_the_screen) {
  // A dialog 80 pixels wide and 60 high per point.
  auto size_at = [](int points) { return wxSize(80 * points, 60 * points); };
  struct Case {
    wxSize room;
    int points;
  } const cases[] = {
      {{1280, 1024}, 8}, {{640, 480}, 8}, {{639, 480}, 7},
      {{640, 479}, 7},   {{480, 400}, 6}, {{100, 100}, kSmallestPointSize},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FittingPointSize(8, size_at, c.room), c.points) << c.room.x << "x" << c.room.y;
}

// The pictures the template's source was asked for, by name and size.
std::vector<std::pair<std::string, wxSize>> asked;

wxBitmap Square(std::string_view name, const wxSize& size) {
  asked.emplace_back(name, size);
  return name == "square" ? wxBitmap(size.x, size.y, 24) : wxBitmap();
}

constexpr TemplateControl kControls[] = {
    {TemplateKind::Bitmap, -1, 10, 10, 20, 20, "square"},
    {TemplateKind::Icon, -1, 40, 10, 20, 20, "missing"},
};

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
      BuildPictures({1, "Pictures", 80, 40, 8, kControls, Square}, &size);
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
  const std::vector<wxBitmap> pictures =
      BuildPictures({1, "Pictures", 80, 40, 8, kControls}, &size);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_FALSE(pictures[0].IsOk());
  EXPECT_FALSE(pictures[1].IsOk());
  EXPECT_TRUE(asked.empty());
}

}  // namespace
