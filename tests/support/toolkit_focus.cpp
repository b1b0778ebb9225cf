#include "support/toolkit_focus.h"

#include <wx/app.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace kestrin::testing {

namespace {

void RunQueuedEvents() {
  if (wxTheApp != nullptr) wxTheApp->ProcessPendingEvents();
  wxYield();
}

}  // namespace

wxWindow* FocusOnceAt(const wxWindow* expected) {
  const wxLongLong start = wxGetLocalTimeMillis();
  while (wxWindow::FindFocus() != expected && wxGetLocalTimeMillis() - start < 10000) {
    RunQueuedEvents();
    wxMilliSleep(1);
  }
  // What the change queued behind it (a control's own focus handling, the toolkit's
  // notices) runs too, so that the next step starts from a settled window.
  for (int i = 0; i < 20; ++i) RunQueuedEvents();
  return wxWindow::FindFocus();
}

}  // namespace kestrin::testing
