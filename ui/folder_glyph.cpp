/*
 * Paints a small picture from a character map, turning each horizontal run of equal marks into one
 * line in that mark's pen. The disabled flag only changes the pen colours, so both states share
 * the same map. Antialiasing goes off before the first line and stays off afterwards, while the
 * caller's pen comes back on return.
 */
#include "ui/folder_glyph.h"

#include <wx/pen.h>

#include "ui/draw_3d_rect.h"

namespace {

// The open folder: K outline and bent arrow, O shaded front, Y body,
// W highlights, '.' the face showing through.
constexpr const char* kFolderGlyph[kFolderGlyphSize] = {
    "................",  //
    "..........KKK...",  //
    ".........K...K.K",  //
    "..............KK",  //
    "..KKK........KKK",  //
    ".KWYWKKKKKKK....",  //
    ".KYWYWYWYWYK....",  //
    ".KWYWYWYWYWK....",  //
    ".KYWYWKKKKKKKKKK",  //
    ".KWYWKOOOOOOOOOK",  //
    ".KYWKOOOOOOOOOK.",  //
    ".KWKOOOOOOOOOK..",  //
    ".KKOOOOOOOOOK...",  //
    ".KKKKKKKKKKK....",  //
    "................",  //
    "................",  //
};

// A butt cap ends the line at its end points; wx's default round cap could spill into the
// neighbouring pixels.
wxPen OnePixelPen(const wxColour& colour) {
  wxPen pen(colour, 1);
  pen.SetCap(wxCAP_BUTT);
  return pen;
}

}  // namespace

void DrawFolderGlyph(wxDC& dc, const wxPoint& origin, bool disabled) {
  const wxColour grey(128, 128, 128);
  const wxPen blackPen = OnePixelPen(disabled ? grey : wxColour(0, 0, 0));
  const wxPen olivePen = OnePixelPen(disabled ? grey : wxColour(128, 128, 0));
  const wxPen yellowPen = OnePixelPen(disabled ? wxColour(192, 192, 192) : wxColour(255, 255, 0));
  const wxPen whitePen = OnePixelPen(wxColour(255, 255, 255));
  UseCrispDrawing(dc);
  const wxDCPenChanger keep_pen(dc, blackPen);
  for (int row = 0; row < kFolderGlyphSize; ++row) {
    const char* marks = kFolderGlyph[row];
    for (int col = 0; col < kFolderGlyphSize;) {
      const char mark = marks[col];
      // The second row has K in columns 10 to 12: col is 10, end stops at 13, and one line covers
      // all three.
      int end = col + 1;
      while (end < kFolderGlyphSize && marks[end] == mark) ++end;
      const wxPen* pen = mark == 'K'   ? &blackPen
                         : mark == 'O' ? &olivePen
                         : mark == 'Y' ? &yellowPen
                         : mark == 'W' ? &whitePen
                                       : nullptr;
      if (pen != nullptr) {
        dc.SetPen(*pen);
        // A line leaves out its last point, so it ends one past the run.
        dc.DrawLine(origin.x + col, origin.y + row, origin.x + end, origin.y + row);
      }
      col = end;
    }
  }
}
