#pragma once

#include <wx/string.h>

// `text` with line breaks put in so that no line is longer than `width`
// characters: at the last space that fits, else just after the last "/" or
// the system's own path separator (a path), else anywhere. Existing line
// breaks stay.
wxString WrapText(const wxString& text, std::size_t width);

// The width message boxes wrap at: about half a screen at the usual font sizes.
inline constexpr std::size_t kMessageWidth = 72;
