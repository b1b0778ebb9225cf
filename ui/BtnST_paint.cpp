// The button's painting: face, edge, focus rectangle and caption.
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "ui/BtnST.h"
#include "ui/caption_layout.h"
#include "ui/draw_3d_rect.h"

namespace {

// Draws the button from back to front: face, edge, focus rectangle, caption. OnPaint passes the
// current item state to DrawItem, which unpacks it into member flags before calling PaintFace and
// PaintEdge; these take no state argument and read the flags, with hover coming from
// m_bMouseOnButton.
wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

}  // namespace

void CButtonST::DrawItem(wxDC& dc, const wxRect& rect, unsigned item_state) {
  m_bIsPressed = (item_state & ODS_SELECTED) != 0;
  m_bIsFocused = (item_state & ODS_FOCUS) != 0;
  m_bIsDisabled = (item_state & ODS_DISABLED) != 0;
  if (!dc.GetFont().IsOk()) dc.SetFont(GetFont());
  UseCrispDrawing(dc);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  PaintFace(&dc, rect);
  if (m_bIsPressed || m_bMouseOnButton) PaintEdge(&dc, rect);
  if (m_bIsFocused && (item_state & ODS_NOFOCUSRECT) == 0) PaintFocusRect(dc, rect);

  const wxString title = GetLabel();
  if (title.empty()) return;

  wxRect caption = rect;
  if (m_bIsPressed) caption.Offset(1, 1);
  const CaptionLayout layout = LayoutCaption(dc, title, caption);

  auto draw_text = [&](const wxRect& block) {
    int y = block.y;
    for (const wxString& line : layout.lines) {
      const int width = dc.GetTextExtent(line).x;
      // Each line is centred by its own width, so short lines do not align with the left end of
      // long ones.
      dc.DrawText(line, block.x + CentringOffset(block.width, width), y);
      y += layout.line_height;
    }
  };
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  if (m_bIsDisabled) {
    dc.SetTextForeground(Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
    // The light copy goes first, so the dark one covers all but a rim: a block at (10, 6) is drawn
    // at (11, 7), then at (10, 6).
    draw_text(wxRect(layout.block.GetPosition() + wxPoint(1, 1), layout.block.GetSize()));
    dc.SetTextForeground(Sys(wxSYS_COLOUR_BTNSHADOW));
    draw_text(layout.block);
  } else {
    dc.SetTextForeground(m_bMouseOnButton || m_bIsPressed ? m_crColors[TextHot]
                                                          : m_crColors[TextNormal]);
    draw_text(layout.block);
  }
}

int CButtonST::PaintFace(wxDC* dc, const wxRect& rect) {
  // Hover and press outrank focus: a focused button under the pointer gets FaceHot.
  const wxColour& face = (m_bMouseOnButton || m_bIsPressed) ? m_crColors[FaceHot]
                         : m_bIsFocused                     ? m_crColors[FaceFocused]
                                                            : m_crColors[FaceNormal];
  FillSolidRect(*dc, rect, face);
  return 0;
}

int CButtonST::PaintEdge(wxDC* dc, const wxRect& rect) {
  if (m_bIsPressed)
    Draw3dRect(*dc, rect, Sys(wxSYS_COLOUR_BTNSHADOW), Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
  else
    Draw3dRect(*dc, rect, Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_BTNSHADOW));
  return 0;
}

void CButtonST::OnPaint(wxPaintEvent&) {
  // This DC needs the wxBG_STYLE_PAINT background style that Create sets.
  wxAutoBufferedPaintDC dc(this);
  dc.SetFont(GetFont());
  DrawItem(dc, GetClientRect(), GetItemState());
}

void CButtonST::PaintFocusRect(wxDC& dc, const wxRect& rect) {
  wxRect inside = rect;
  // Takes three pixels off each side: 80 by 24 becomes 74 by 18, and a side of 6 or less leaves
  // nothing to draw.
  inside.Deflate(3);
  if (inside.width <= 0 || inside.height <= 0) return;
  const wxDCPenChanger pen(dc, wxPen(m_crColors[TextNormal], 1, wxPENSTYLE_DOT));
  const wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(inside);
}
