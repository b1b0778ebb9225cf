#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

// Fills `rect` with `colour`, pixel-exact (no pen, no antialiasing).
void FillSolidRect(wxDC& dc, const wxRect& rect, const wxColour& colour);

// A one-pixel frame on the outermost pixels of `rect`: top and left sides in
// `top_left`, bottom and right sides in `bottom_right` (which owns the two
// corners top-right and bottom-left).
void Draw3dRect(wxDC& dc, const wxRect& rect, const wxColour& top_left,
                const wxColour& bottom_right);

// Turns antialiasing off on the DC's graphics context, if it has one, so
// one-pixel lines land on whole pixels.
void UseCrispDrawing(wxDC& dc);
