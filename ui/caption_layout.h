#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// A caption broken into lines at word boundaries and placed in a button.
struct CaptionLayout {
  std::vector<wxString> lines;
  int line_height = 0;
  // The text block, centred in the button (it may start above or left of it).
  wxRect block;
};

// Breaks `text` at spaces so each line fits `width` where it can (a word
// wider than `width` keeps a line of its own) and at line feeds.
std::vector<wxString> WrapWords(const wxDC& dc, const wxString& text, int width);

// Where the block of `text` goes inside `area`: measured with the DC's font,
// then moved by half the difference of the sizes, each halving rounding toward
// zero (a block 13 pixels taller than the area starts 6 pixels above it).
CaptionLayout LayoutCaption(const wxDC& dc, const wxString& text, const wxRect& area);

// The offset that centres a block of `inner` pixels in `outer` pixels.
inline int CentringOffset(int outer, int inner) { return (outer - inner) / 2; }
