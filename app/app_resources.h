#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/iconbndl.h>

#include <string_view>

// The application's pictures, built into the program from ui/res.

// The picture `name` ("kestrin" for the application's icon, "tip" for the
// tips block's picture), scaled to fit `size` with its shape kept; an invalid
// bitmap when there is no such picture. On a screen of `scale` pixels to the
// point (2 at GDK_SCALE=2) it has that many more pixels, so that it is drawn
// sharp, not enlarged; its size stays `size` or less.
wxBitmap ResourceBitmap(std::string_view name, const wxSize& size, double scale = 1.0);

// The application's icon at every size it is drawn in, for the window.
wxIconBundle ApplicationIcons();
