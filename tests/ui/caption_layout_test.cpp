/*
 * Checks how a button caption is broken into lines and centred. Most expected positions are
 * computed from measurements of the same device context that is handed to the tested functions, so
 * they hold for whatever default font the system supplies.
 */
#include "ui/caption_layout.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace {

class CaptionLayoutTest : public ::testing::Test {
 protected:
  CaptionLayoutTest() : bitmap_(200, 200, 24), dc_(bitmap_) {
    dc_.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  }
  // Declared before dc_, which is constructed on it and therefore destroyed first.
  wxBitmap bitmap_;
  wxMemoryDC dc_;
};

TEST_F(CaptionLayoutTest, a_block_taller_than_the_button_is_offset_halving_toward_zero) {
  // One word per line: three lines.
  const wxString text = "Run the list";
  const int line = dc_.GetCharHeight();
  // A width of 1 pixel is narrower than any word, which forces a break at each space.
  const wxRect button(10, 20, 1, 3 * line - 13);
  const CaptionLayout layout = LayoutCaption(dc_, text, button);
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.block.height, 3 * line);
  // 13 pixels taller: starts 6 above the top, not 7.
  EXPECT_EQ(layout.block.y, 20 - 6);
}

TEST_F(CaptionLayoutTest, a_block_smaller_than_the_button_is_centred) {
  const wxRect button(0, 0, 101, 41);
  const CaptionLayout layout = LayoutCaption(dc_, "Convert", button);
  ASSERT_EQ(layout.lines.size(), 1u);
  const wxSize text = dc_.GetTextExtent("Convert");
  EXPECT_EQ(layout.block.x, (101 - text.x) / 2);
  EXPECT_EQ(layout.block.y, (41 - dc_.GetCharHeight()) / 2);
}

TEST(caption_layout, centring_offsets_truncate_toward_zero) {
  // (10 - 23) / 2 is -6 in integer division, where rounding down would give -7; likewise (10 - 11)
  // / 2 is 0, not -1.
  EXPECT_EQ(CentringOffset(10, 23), -6);
  EXPECT_EQ(CentringOffset(23, 10), 6);
  EXPECT_EQ(CentringOffset(10, 11), 0);
}

TEST_F(CaptionLayoutTest, wraps_at_word_boundaries_to_the_width) {
  // The limit is the exact width of the two words, so a line that just fits must not be broken.
  const int two_words = dc_.GetTextExtent("Tin Match").x;
  const std::vector<wxString> lines = WrapWords(dc_, "Tin Match Tin Match", two_words);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Tin Match");
  EXPECT_EQ(lines[1], "Tin Match");
}

TEST_F(CaptionLayoutTest, a_word_wider_than_the_button_keeps_a_line_of_its_own) {
  const std::vector<wxString> lines = WrapWords(dc_, "a Supercalifragilistic b", 5);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Supercalifragilistic");
}

}  // namespace
