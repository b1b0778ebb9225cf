// What assistive technology is told of the controls on Windows: through MSAA
// (IAccessible, which UI Automation passes on to its clients), answered by a
// wxAccessible of the window's own. What it does not answer (the value of a
// box, its place, its states) is the standard object's that Windows makes
// for the window.
#include <wx/access.h>
#include <wx/anybutton.h>
#include <wx/control.h>
#include <wx/window.h>

#include "ui/accessibility.h"

namespace {

class WindowAccessible : public wxAccessible {
 public:
  explicit WindowAccessible(wxWindow* window) : wxAccessible(window) {}

  wxString name;                // empty: the window's own (or the push button's label)
  std::function<void()> press;  // set: a push button

  wxAccStatus GetName(int child, wxString* result) override {
    if (child != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    if (!name.empty()) {
      *result = name;
      return wxACC_OK;
    }
    if (!press) return wxACC_NOT_IMPLEMENTED;
    *result = AccessibleWords(GetWindow()->GetLabel());
    return wxACC_OK;
  }
  // A native button is one too: not every system's standard object says
  // so of a button that shows only a picture (Wine's calls it a client).
  wxAccStatus GetRole(int child, wxAccRole* role) override {
    if (child != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    if (!press && dynamic_cast<wxAnyButton*>(GetWindow()) == nullptr) return wxACC_NOT_IMPLEMENTED;
    *role = wxROLE_SYSTEM_PUSHBUTTON;
    return wxACC_OK;
  }
  wxAccStatus GetState(int child, long* state) override {
    if (child != wxACC_SELF || !press) return wxACC_NOT_IMPLEMENTED;
    const wxWindow& window = *GetWindow();
    *state = wxACC_STATE_SYSTEM_FOCUSABLE;
    if (window.HasFocus()) *state |= wxACC_STATE_SYSTEM_FOCUSED;
    if (!window.IsEnabled()) *state |= wxACC_STATE_SYSTEM_UNAVAILABLE;
    if (!window.IsShownOnScreen()) *state |= wxACC_STATE_SYSTEM_INVISIBLE;
    return wxACC_OK;
  }
  wxAccStatus GetDefaultAction(int child, wxString* action) override {
    if (child != wxACC_SELF || !press) return wxACC_NOT_IMPLEMENTED;
    *action = "Press";
    return wxACC_OK;
  }
  wxAccStatus DoDefaultAction(int child) override {
    if (child != wxACC_SELF || !press) return wxACC_NOT_IMPLEMENTED;
    if (!GetWindow()->IsEnabled()) return wxACC_FAIL;
    // After the caller's call returns: the press may open a modal dialog.
    GetWindow()->CallAfter(press);
    return wxACC_OK;
  }
  wxAccStatus GetKeyboardShortcut(int child, wxString* shortcut) override {
    if (child != wxACC_SELF || !press) return wxACC_NOT_IMPLEMENTED;
    wxString text;
    const int accel = wxControl::FindAccelIndex(GetWindow()->GetLabel(), &text);
    if (accel < 0) return wxACC_NOT_IMPLEMENTED;
    *shortcut = "Alt+" + wxString(text[accel]).Upper();
    return wxACC_OK;
  }
  wxAccStatus GetDescription(int child, wxString* description) override {
    if (child != wxACC_SELF || !press || GetWindow()->GetToolTipText().empty())
      return wxACC_NOT_IMPLEMENTED;
    *description = GetWindow()->GetToolTipText();
    return wxACC_OK;
  }
};

WindowAccessible& AccessibleOf(wxWindow& window) {
  if (auto* accessible = dynamic_cast<WindowAccessible*>(window.GetAccessible()))
    return *accessible;
  auto* accessible = new WindowAccessible(&window);
  window.SetAccessible(accessible);
  return *accessible;
}

}  // namespace

void SetAccessibleName(wxWindow& window, const wxString& name) { AccessibleOf(window).name = name; }

void SetAccessibleLabel(wxWindow& window, wxWindow& label) {
  SetAccessibleName(window, AccessibleWords(label.GetLabel()));
}

void ExposeAsPushButton(wxWindow& button, std::function<void()> press) {
  AccessibleOf(button).press = std::move(press);
}
