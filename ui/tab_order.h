#pragma once

#include <wx/window.h>

// The window that Tab (forward) or Shift+Tab reaches next from `from`: the
// nearest sibling that takes the keyboard focus, wrapping around; the parent
// when no sibling does, null without a parent. A sibling made of windows that
// take the focus themselves (a path box with its button) is entered at its
// first one going forward and at its last one coming back.
wxWindow* FindTabStop(const wxWindow* from, bool forward);
