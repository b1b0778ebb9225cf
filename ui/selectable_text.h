#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// A message's text shown as a label shows it, which the user can select with
// the mouse or the keyboard and copy: with GTK a selectable label (which a
// screen reader reads as the dialog's text), on Windows a read-only edit box
// drawn like a label (ui/selectable_text_gtk.cpp, _windows.cpp). `text` keeps
// its own line breaks. A text larger than `most` scrolls within it; otherwise
// the window is the text's size. Returns the window to lay out.
wxWindow* CreateSelectableText(wxWindow* parent, const wxString& text, const wxSize& most);

// Whether the user can select the text of `window`, made by CreateSelectableText.
bool IsSelectableText(const wxWindow& window);
