#pragma once

#include <wx/dc.h>

// The browse button's 16x16 open-folder picture: black outline and bent
// arrow, olive front, yellow and white body; grey when disabled.
inline constexpr int kFolderGlyphSize = 16;

// Draws the picture with its top-left pixel at `origin`; pixels it leaves
// out keep the DC's background.
void DrawFolderGlyph(wxDC& dc, const wxPoint& origin, bool disabled);
