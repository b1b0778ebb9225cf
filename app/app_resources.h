#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/iconbndl.h>

#include <string_view>

// The application's pictures, built into the program from ui/res.

// The picture `name` ("kestrin" for the application's icon, "tip" for the
// tips block's picture), scaled to fit `size` with its shape kept; an invalid
// bitmap when there is no such picture.
wxBitmap ResourceBitmap(std::string_view name, const wxSize& size);

// The application's icon at every size it is drawn in, for the window.
wxIconBundle ApplicationIcons();
