#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <vector>

// How a dialog template's controls are placed once their texts are known:
// the template's rectangles (in pixels) are squeezed across when the dialog
// is wider than the screen allows, then every text that needs more lines
// than its rectangle holds grows downwards, and what lies below it moves
// down by as much, so that nothing is shrunk or cut to fit.

enum class FlowKind {
  kFixed,  // keeps its size (buttons, boxes, pictures)
  kText,   // grows to the height its text needs at its width
  kFrame,  // a frame around others: grows with what it holds
};

struct FlowItem {
  wxRect rect;  // where the template puts it, in pixels
  FlowKind kind = FlowKind::kFixed;
};

struct FlowLayout {
  std::vector<wxRect> rects;  // in the items' order
  wxSize size;                // the whole layout's
};

// Places `items` in a dialog of `size` pixels: x positions and widths times
// `x_scale` (rounded at both edges, so neighbours stay neighbours), then the
// flow above. `needed_height(i, width)` gives the height text item i needs at
// `width`. A control moves down by the most that any control ending above
// its top moved; a frame's bottom by the most that anything inside it moved.
FlowLayout LayOutFlow(const std::vector<FlowItem>& items, const wxSize& size, double x_scale,
                      const std::function<int(std::size_t index, int width)>& needed_height);
