// The browse control's painting: the button's frame and its picture.
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "ui/BrowseCtrl.h"
#include "ui/draw_3d_rect.h"
#include "ui/folder_glyph.h"

namespace {

// Paints the button in system colours read afresh at each paint. OnPaint hands its DC to
// PaintButton, which draws the frame and then the picture; the frame has to come first, since its
// fill covers the whole of m_rcButton.
wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

}  // namespace

void CBrowseCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PaintButton(dc);
}

void CBrowseCtrl::PaintButton(wxDC& dc) {
  const wxColour face = Sys(wxSYS_COLOUR_BTNFACE);
  UseCrispDrawing(dc);
  PaintFrame(dc, face);
  wxRect glyph = m_rcGlyph;
  // Shifts a copy, so m_rcGlyph stays put and repeated paints do not drift.
  if (m_bPressed) glyph.Offset(1, 1);
  PaintGlyph(dc, glyph, face);
}

void CBrowseCtrl::PaintFrame(wxDC& dc, const wxColour& face) {
  FillSolidRect(dc, m_rcButton, face);
  // A 24 by 24 button at (100, 0) gets its inner edge at (101, 1), 22 by 22.
  const wxRect inner(m_rcButton.x + 1, m_rcButton.y + 1, m_rcButton.width - 2,
                     m_rcButton.height - 2);
  if (m_bPressed) {
    Draw3dRect(dc, m_rcButton, Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_3DDKSHADOW));
    Draw3dRect(dc, inner, Sys(wxSYS_COLOUR_BTNSHADOW), Sys(wxSYS_COLOUR_BTNSHADOW));
  } else {
    Draw3dRect(dc, m_rcButton, Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_3DDKSHADOW));
    Draw3dRect(dc, inner, Sys(wxSYS_COLOUR_3DLIGHT), Sys(wxSYS_COLOUR_BTNSHADOW));
  }
}

// Drawn off-screen in a bitmap of exactly the picture's rectangle, then
// copied in one block; pixels outside the rectangle are lost.
void CBrowseCtrl::PaintGlyph(wxDC& dc, const wxRect& rect, const wxColour& face) {
  if (rect.width <= 0 || rect.height <= 0) return;
  wxBitmap bitmap(rect.width, rect.height, dc);
  {
    wxMemoryDC memory(bitmap);
    UseCrispDrawing(memory);
    // A new bitmap's pixels are undefined and the copy is opaque, so the face colour must fill it
    // before the picture is drawn.
    FillSolidRect(memory, wxRect(0, 0, rect.width, rect.height), face);
    DrawFolderGlyph(memory, wxPoint(0, 0), !IsEnabled());
    dc.Blit(rect.x, rect.y, rect.width, rect.height, &memory, 0, 0, wxCOPY);
  }
}
