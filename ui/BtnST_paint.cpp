// The button's painting: face, edge, focus rectangle and caption.
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <utility>
#include <vector>

#include "ui/BtnST.h"
#include "ui/caption_layout.h"
#include "ui/draw_3d_rect.h"

namespace {

// Draws the button from back to front: face, edge, focus rectangle, caption. OnPaint passes the
// current item state to DrawItem, which unpacks it into member flags before calling PaintFace and
// PaintEdge; these take no state argument and read the flags, with hover coming from
// m_bMouseOnButton.
wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

// Where the mnemonic letter is in the wrapped lines: its line and its place
// in it. Wrapping only drops spaces, so it is the same letter counting what
// is not a space; {-1, -1} when there is none.
std::pair<int, int> FindInLines(const wxString& text, int accel,
                                const std::vector<wxString>& lines) {
  if (accel < 0) return {-1, -1};
  int letters = 0;
  for (int i = 0; i < accel; ++i) letters += text[static_cast<std::size_t>(i)] != ' ';
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (std::size_t at = 0; at < lines[line].length(); ++at) {
      if (lines[line][at] == ' ') continue;
      if (letters-- == 0) return {static_cast<int>(line), static_cast<int>(at)};
    }
  }
  return {-1, -1};
}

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

  // The caption without its "&": the mnemonic letter is underlined instead.
  wxString title;
  const int accel = FindAccelIndex(GetLabel(), &title);
  if (title.empty()) return;

  wxRect caption = rect;
  if (m_bIsPressed) caption.Offset(1, 1);
  const CaptionLayout layout = LayoutCaption(dc, title, caption);
  // Named, not bound: a lambda cannot take a structured binding in every compiler.
  const auto accel_place = FindInLines(title, accel, layout.lines);
  const auto accel_line = accel_place.first;
  const auto accel_at = accel_place.second;

  auto draw_text = [&](const wxRect& block) {
    int y = block.y;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
      const wxString& line = layout.lines[i];
      const int width = dc.GetTextExtent(line).x;
      const int x = block.x + CentringOffset(block.width, width);
      dc.DrawText(line, x, y);
      if (static_cast<int>(i) == accel_line) {
        wxCoord letter_width = 0, height = 0, descent = 0;
        dc.GetTextExtent(line.Mid(static_cast<std::size_t>(accel_at), 1), &letter_width, &height,
                         &descent);
        const int left = x + dc.GetTextExtent(line.Left(static_cast<std::size_t>(accel_at))).x;
        const int baseline = y + height - descent + 1;
        const wxDCPenChanger pen(dc, wxPen(dc.GetTextForeground()));
        dc.DrawLine(left, baseline, left + letter_width, baseline);
      }
      y += layout.line_height;
    }
  };
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  if (m_bIsDisabled) {
    dc.SetTextForeground(Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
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
