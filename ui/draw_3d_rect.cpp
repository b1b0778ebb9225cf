/*
 * Paints solid rectangles without an outline and builds one-pixel bevel frames from four of them,
 * putting the DC's pen and brush back after each fill.
 */
#include "ui/draw_3d_rect.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

void UseCrispDrawing(wxDC& dc) {
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void FillSolidRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
  const wxDCBrushChanger brush(dc, wxBrush(colour));
  dc.DrawRectangle(rect);
}

void Draw3dRect(wxDC& dc, const wxRect& rect, const wxColour& top_left,
                const wxColour& bottom_right) {
  const int x = rect.x, y = rect.y, cx = rect.width, cy = rect.height;
  // With x 0 and cx 10 this covers columns 0 to 8; column 9 belongs to the right side drawn below.
  FillSolidRect(dc, wxRect(x, y, cx - 1, 1), top_left);
  FillSolidRect(dc, wxRect(x, y, 1, cy - 1), top_left);
  FillSolidRect(dc, wxRect(x + cx - 1, y, 1, cy), bottom_right);
  FillSolidRect(dc, wxRect(x, y + cy - 1, cx, 1), bottom_right);
}
