/*
 * Works in three passes: scale across, push the non-frame items down in order of their original
 * tops, then stretch the frames. Positions are compared on the unscaled input rectangles, while
 * results go to the layout and to `moved`, each bottom's shift. Frames wait until last because
 * they read the shifts of their contents.
 */
#include "ui/template_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

int Scaled(int x, double scale) { return static_cast<int>(std::lround(x * scale)); }

}  // namespace

FlowLayout LayOutFlow(const std::vector<FlowItem>& items, const wxSize& size, double x_scale,
                      const std::function<int(std::size_t index, int width)>& needed_height) {
  const std::size_t n = items.size();
  FlowLayout layout;
  layout.rects.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const wxRect& r = items[i].rect;
    const int left = Scaled(r.x, x_scale);
    // At scale 0.5, x 3 and width 3 give edges 2 and 3, so a neighbour at x 6 still starts at 3.
    layout.rects[i] = wxRect(left, r.y, Scaled(r.x + r.width, x_scale) - left, r.height);
  }
  // How far each item's bottom moved down.
  std::vector<int> moved(n, 0);
  // Items from the top down: whatever ends above an item has its place.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return items[a].rect.y < items[b].rect.y; });
  auto moved_above = [&](int top) {
    int most = 0;
    for (std::size_t p = 0; p < n; ++p) {
      // GetBottom is the last row inside: y 10 with height 20 gives 29, so an item at 30 counts as
      // below.
      if (items[p].kind != FlowKind::kFrame && items[p].rect.GetBottom() < top)
        most = std::max(most, moved[p]);
    }
    return most;
  };
  for (const std::size_t i : order) {
    if (items[i].kind == FlowKind::kFrame) continue;
    wxRect& r = layout.rects[i];
    const int down = moved_above(items[i].rect.y);
    r.y += down;
    if (items[i].kind == FlowKind::kText) r.height = std::max(r.height, needed_height(i, r.width));
    moved[i] = down + r.height - items[i].rect.height;
  }
  // Frames last: they follow what they hold.
  for (std::size_t i = 0; i < n; ++i) {
    if (items[i].kind != FlowKind::kFrame) continue;
    const wxRect& frame = items[i].rect;
    int inside = 0;
    for (std::size_t p = 0; p < n; ++p) {
      if (p != i && items[p].kind != FlowKind::kFrame && frame.Contains(items[p].rect))
        inside = std::max(inside, moved[p]);
    }
    const int down = moved_above(frame.y);
    layout.rects[i].y += down;
    // A frame pushed by 5 whose contents moved 19 grows by 14, so its bottom moves 19; the max
    // keeps it from shrinking.
    layout.rects[i].height += std::max(inside, down) - down;
    moved[i] = std::max(inside, down);
  }
  const int grown = n == 0 ? 0 : *std::max_element(moved.begin(), moved.end());
  layout.size = wxSize(Scaled(size.x, x_scale), size.y + std::max(grown, 0));
  return layout;
}
