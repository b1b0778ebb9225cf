// The pictures built into the program decode at the sizes they are drawn in.
#include "app/app_resources.h"

#include <gtest/gtest.h>

TEST(app_resources, the_icon_is_built_in_at_every_size_a_desktop_asks_for) {
  const wxIconBundle icons = ApplicationIcons();
  ASSERT_EQ(icons.GetIconCount(), 6u);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    // GetIconOfExactSize gives an invalid icon rather than a neighbouring size, so with the count
    // of 6 above, the bundle must hold exactly these sizes.
    const wxIcon icon = icons.GetIconOfExactSize(wxSize(size, size));
    EXPECT_TRUE(icon.IsOk()) << size;
  }
}

TEST(app_resources, pictures_shrink_to_fit_their_space_keeping_their_shape) {
  // The space is not square, so the shorter side decides: 33 by 33.
  const wxBitmap icon = ResourceBitmap("kestrin", wxSize(35, 33));
  ASSERT_TRUE(icon.IsOk());
  EXPECT_EQ(icon.GetSize(), wxSize(33, 33));
  const wxBitmap tip = ResourceBitmap("tip", wxSize(65, 46));
  ASSERT_TRUE(tip.IsOk());
  EXPECT_LE(tip.GetWidth(), 65);
  EXPECT_LE(tip.GetHeight(), 46);
  // 120 by 92 is the shape to keep. In 65 by 46 the height limits: 46 * 120 / 92 gives a width of
  // 60. The tolerance leaves room for rounding to whole pixels.
  EXPECT_NEAR(static_cast<double>(tip.GetWidth()) / tip.GetHeight(), 120.0 / 92.0, 0.05);
}

// At twice the scale the picture has twice the pixels, drawn small: sharp,
// not enlarged.
TEST(app_resources, at_twice_the_scale_a_picture_has_twice_the_pixels_in_the_same_space) {
#ifdef _WIN32
  GTEST_SKIP() << "wxMSW's bitmaps are in physical pixels: their scale factor is always 1";
#endif
  const wxBitmap tip = ResourceBitmap("tip", wxSize(40, 40), 2.0);
  ASSERT_TRUE(tip.IsOk());
  EXPECT_EQ(tip.GetScaleFactor(), 2.0);
  // GetWidth counts pixels: 40 logical units at scale 2 are 80.
  EXPECT_EQ(tip.GetWidth(), 80) << "pixels";
  EXPECT_LE(tip.GetLogicalWidth(), 40.0);
  EXPECT_LE(tip.GetLogicalHeight(), 40.0);
}

TEST(app_resources, an_unknown_picture_or_no_space_gives_no_bitmap) {
  EXPECT_FALSE(ResourceBitmap("advert", wxSize(32, 32)).IsOk());
  // One side of zero is enough to give no bitmap.
  EXPECT_FALSE(ResourceBitmap("kestrin", wxSize(0, 20)).IsOk());
}
