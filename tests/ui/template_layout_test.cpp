// Texts grow instead of shrinking: what is below moves down, frames grow
// with what they hold, and a dialog too wide for the screen is squeezed
// across.
#include "ui/template_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using enum FlowKind;

// Texts need `lines` lines of 10 pixels at any width.
std::function<int(std::size_t, int)> Lines(const std::vector<int>& lines) {
  return [lines](std::size_t i, int) { return 10 * lines[i]; };
}

TEST(template_layout, a_text_that_needs_more_lines_pushes_down_what_lies_below_it) {
  // A label beside a box, a button below both, a last line under it all.
  const std::vector<FlowItem> items = {
      {{10, 10, 50, 10}, kText},   // label: needs 3 lines
      {{70, 8, 100, 14}, kFixed},  // box beside it: starts above the label's end
      {{10, 30, 60, 20}, kFixed},  // button below
      {{10, 60, 200, 10}, kText},  // last line: fits
  };
  const FlowLayout layout = LayOutFlow(items, {220, 80}, 1.0, Lines({3, 0, 0, 1}));
  EXPECT_EQ(layout.rects[0], wxRect(10, 10, 50, 30));
  EXPECT_EQ(layout.rects[1], wxRect(70, 8, 100, 14)) << "beside the label: stays";
  EXPECT_EQ(layout.rects[2], wxRect(10, 50, 60, 20)) << "20 pixels down";
  EXPECT_EQ(layout.rects[3], wxRect(10, 80, 200, 10));
  EXPECT_EQ(layout.size, wxSize(220, 100));
}

TEST(template_layout, texts_side_by_side_push_down_by_the_taller_not_the_sum) {
  const std::vector<FlowItem> items = {
      {{0, 0, 50, 10}, kText},   // needs 2 lines
      {{60, 0, 50, 10}, kText},  // needs 4 lines
      {{0, 20, 50, 10}, kFixed},
  };
  const FlowLayout layout = LayOutFlow(items, {110, 40}, 1.0, Lines({2, 4, 0}));
  EXPECT_EQ(layout.rects[2].y, 20 + 30);
  EXPECT_EQ(layout.size.y, 40 + 30);
}

TEST(template_layout, a_frame_grows_with_what_it_holds_and_what_is_below_moves) {
  const std::vector<FlowItem> items = {
      {{0, 0, 100, 10}, kText},    // above the frame: needs 2 lines
      {{0, 20, 100, 40}, kFrame},  // holds the next two
      {{5, 25, 20, 20}, kFixed},   // a picture
      {{30, 25, 60, 20}, kText},   // needs 5 lines
      {{0, 70, 100, 10}, kText},   // below the frame
  };
  const FlowLayout layout = LayOutFlow(items, {100, 90}, 1.0, Lines({2, 0, 0, 5, 1}));
  EXPECT_EQ(layout.rects[1], wxRect(0, 30, 100, 40 + 30)) << "10 down, 30 taller";
  EXPECT_EQ(layout.rects[2], wxRect(5, 35, 20, 20));
  EXPECT_EQ(layout.rects[3], wxRect(30, 35, 60, 50));
  EXPECT_EQ(layout.rects[4], wxRect(0, 110, 100, 10));
  EXPECT_EQ(layout.size.y, 90 + 40);
}

TEST(template_layout, squeezed_across_neighbours_stay_neighbours_and_nothing_grows_by_itself) {
  const std::vector<FlowItem> items = {
      {{0, 0, 33, 10}, kFixed},
      {{33, 0, 34, 10}, kFixed},
      {{67, 0, 33, 10}, kText},
  };
  const FlowLayout layout = LayOutFlow(items, {100, 10}, 0.5, Lines({0, 0, 1}));
  EXPECT_EQ(layout.rects[0], wxRect(0, 0, 17, 10));
  EXPECT_EQ(layout.rects[1], wxRect(17, 0, 17, 10));
  EXPECT_EQ(layout.rects[2], wxRect(34, 0, 16, 10));
  EXPECT_EQ(layout.size, wxSize(50, 10));
}

}  // namespace
