/*
 * Checks the theme helper by painting into small off-screen bitmaps and comparing pixels. Drawn
 * starts each picture from the same size and background, so DifferentPixels can count how two
 * pictures differ and an unpainted pixel is known by its colour. The parameterised test holds push
 * button states against wxRendererNative; the others cover clipping, the opening of theme data and
 * refused arguments. Tests that draw skip themselves when there are no visual styles, and
 * otherwise open the theme data before drawing and close it afterwards.
 */
#include "ui/ThemeHelperST.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

#include <functional>
#include <ostream>

#include "wx_fixture.h"

namespace {

// A pixel of this colour counts as unpainted, so a face painted in exactly this colour would go
// unnoticed.
const wxColour kBackground(1, 2, 3);

// GTK always draws with its theme; Windows may have visual styles off, and
// Wine has none unless one is installed. Unthemed, the buttons draw
// classically (BtnST's tests) and there is nothing for the helper to draw.
#define SKIP_UNTHEMED(helper) \
  if (!(helper).IsAppThemed()) GTEST_SKIP() << "the system draws without visual styles"

// `draw` run on a 60x30 bitmap cleared to kBackground.
wxImage Drawn(const std::function<void(wxDC&)>& draw) {
  // A depth of 24 leaves out an alpha channel, so the three colour values PixelAt reads are the
  // whole pixel.
  wxBitmap bitmap(60, 30, 24);
  {
    // The inner scope destroys the device context before the conversion below, because a bitmap
    // has to be deselected before its contents are read.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    draw(dc);
  }
  return bitmap.ConvertToImage();
}

// Pixels that differ between two images of one size.
int DifferentPixels(const wxImage& a, const wxImage& b) {
  int different = 0;
  // Both bounds come from `a`, so `b` must be at least as large.
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x) different += PixelAt(a, x, y) != PixelAt(b, x, y);
  return different;
}

// Pairs the state number given to the helper with the flags that ask the native renderer for the
// same look.
struct StateCase {
  const char* name;
  int state;
  int renderer_flags;  // what the toolkit's renderer is asked for
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class ThemeStateDrawingTest : public WindowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ThemeStateDrawingTest, a_push_button_state_is_drawn_as_the_native_renderer_draws_it) {
  const StateCase& c = GetParam();
  CThemeHelperST helper;
  ASSERT_TRUE(helper.IsLoaded());
  // GTEST_SKIP returns from the enclosing function, so the check stands in the test body itself,
  // ahead of opening anything that would need closing.
  SKIP_UNTHEMED(helper);
  ThemeHandle theme = helper.OpenThemeData(frame_, u"BUTTON");
  ASSERT_NE(theme, nullptr);
  // Covers x 2 to 51 and y 3 to 26, which leaves a border of background: painting that strays past
  // the face counts as a difference too.
  const wxRect face(2, 3, 50, 24);
  const wxImage themed = Drawn([&](wxDC& dc) {
    EXPECT_TRUE(helper.DrawThemeBackground(theme, dc, BP_PUSHBUTTON, c.state, face));
  });
  const wxImage native = Drawn([&](wxDC& dc) {
    wxRendererNative::Get().DrawPushButton(frame_, dc, face, c.renderer_flags);
  });
  EXPECT_TRUE(helper.CloseThemeData(theme));
  // (27, 15) is the middle of the face: 2 + 50 / 2 and 3 + 24 / 2. Without this check, two
  // pictures left blank would pass as equal.
  EXPECT_NE(PixelAt(themed, 27, 15), kBackground) << "the face was painted";
  EXPECT_EQ(DifferentPixels(themed, native), 0);
}

INSTANTIATE_TEST_SUITE_P(
    theme_helper, ThemeStateDrawingTest,
    ::testing::Values(StateCase{"normal", PBS_NORMAL, 0},
                      StateCase{"hot", PBS_HOT, wxCONTROL_CURRENT},
                      StateCase{"pressed", PBS_PRESSED, wxCONTROL_PRESSED | wxCONTROL_CURRENT},
                      StateCase{"disabled", PBS_DISABLED, wxCONTROL_DISABLED},
                      StateCase{"defaulted", PBS_DEFAULTED, wxCONTROL_ISDEFAULT}));

using ThemeHelperTest = WindowTest;

// A pressed face and a disabled one look unlike one at rest, or the button
// would not show what it is doing.
TEST_F(ThemeHelperTest, pressed_and_disabled_faces_differ_from_the_normal_one) {
  CThemeHelperST helper;
  SKIP_UNTHEMED(helper);
  ThemeHandle theme = helper.OpenThemeData(frame_, u"BUTTON");
  // Each call paints a fresh bitmap, so nothing of an earlier state can show through.
  auto face = [&](int state) {
    return Drawn([&](wxDC& dc) {
      helper.DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, wxRect(0, 0, 60, 30));
    });
  };
  const wxImage normal = face(PBS_NORMAL);
  EXPECT_GT(DifferentPixels(face(PBS_PRESSED), normal), 0);
  EXPECT_GT(DifferentPixels(face(PBS_DISABLED), normal), 0);
  helper.CloseThemeData(theme);
}

TEST_F(ThemeHelperTest, draws_only_inside_the_clip_rectangle) {
  CThemeHelperST helper;
  SKIP_UNTHEMED(helper);
  ThemeHandle theme = helper.OpenThemeData(frame_, u"BUTTON");
  // Spans x 10 to 29 and y 5 to 14, while the face is asked for over the whole bitmap, so a clip
  // that is ignored shows up outside.
  const wxRect clip(10, 5, 20, 10);
  const wxImage image = Drawn([&](wxDC& dc) {
    EXPECT_TRUE(helper.DrawThemeBackground(theme, dc, BP_PUSHBUTTON, PBS_NORMAL,
                                           wxRect(0, 0, 60, 30), &clip));
  });
  helper.CloseThemeData(theme);
  int painted_inside = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (clip.Contains(x, y)) {
        painted_inside += PixelAt(image, x, y) != kBackground;
      } else {
        EXPECT_EQ(PixelAt(image, x, y), kBackground) << "at (" << x << ", " << y << ")";
      }
    }
  // A call that painted nothing would satisfy every check outside the clip; this one rules that
  // out.
  EXPECT_GT(painted_inside, 0);
}

// Needs no visual styles, since each expected answer is a refusal: another class name, a null
// class name, a null window and a null handle to close.
TEST_F(ThemeHelperTest, only_buttons_have_theme_data) {
  CThemeHelperST helper;
  EXPECT_EQ(helper.OpenThemeData(frame_, u"EDIT"), nullptr);
  EXPECT_EQ(helper.OpenThemeData(frame_, nullptr), nullptr);
  EXPECT_EQ(helper.OpenThemeData(nullptr, u"BUTTON"), nullptr);
  EXPECT_FALSE(helper.CloseThemeData(nullptr));
}

// An unknown part or state, or no theme data, draws nothing.
TEST_F(ThemeHelperTest, refuses_to_draw_what_it_does_not_know) {
  CThemeHelperST helper;
  SKIP_UNTHEMED(helper);
  ThemeHandle theme = helper.OpenThemeData(frame_, u"BUTTON");
  const wxRect rect(0, 0, 60, 30);
  const wxImage untouched = Drawn([](wxDC&) {});
  struct Refused {
    const char* name;
    ThemeHandle theme;
    int part;
    int state;
  } const cases[] = {
      {"unknown part", theme, 99, PBS_NORMAL},
      {"state below the first", theme, BP_PUSHBUTTON, PBS_NORMAL - 1},
      {"state past the last", theme, BP_PUSHBUTTON, PBS_DEFAULTED + 1},
      {"no theme data", nullptr, BP_PUSHBUTTON, PBS_NORMAL},
  };
  // The return value and the pixels are checked separately, so a call that paints something and
  // then reports false still fails.
  for (const Refused& c : cases) {
    const wxImage image = Drawn([&](wxDC& dc) {
      EXPECT_FALSE(helper.DrawThemeBackground(c.theme, dc, c.part, c.state, rect)) << c.name;
    });
    EXPECT_EQ(DifferentPixels(image, untouched), 0) << c.name;
  }
  helper.CloseThemeData(theme);
}

}  // namespace
