#pragma once

#include <wx/window.h>

// The sibling of `from` that Tab (forward) or Shift+Tab reaches next: the
// nearest one that takes the keyboard focus, wrapping around; the parent when
// no sibling does, null without a parent.
wxWindow* FindTabStop(const wxWindow* from, bool forward);
