// The browse control's keys and focus: the box and the button are two tab
// stops, one after the other.
#include "ui/BrowseCtrl.h"
#include "ui/tab_order.h"

namespace {

bool IsPlainTab(const wxKeyEvent& event) {
  return event.GetKeyCode() == WXK_TAB && !event.ControlDown() && !event.AltDown();
}

bool TakesFocus(const wxWindow* window) {
  return window != nullptr && window->IsShown() && window->IsEnabled();
}

}  // namespace

void CBrowseCtrl::OnButtonClicked(wxCommandEvent& /*event*/) {
  // Not skipped: the parent hears of the browse through DoBrowse, with this
  // control's id, not of the inner button.
  DoBrowse();
}

// Enter in the box does the program's Enter action, or browses; it never
// reaches the dialog's default button. Tab goes on to the button; Shift+Tab
// leaves the control backwards.
void CBrowseCtrl::OnEditKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    if (m_enterAction) {
      m_enterAction();
    } else {
      DoBrowse();
    }
    return;
  }
  if (IsPlainTab(event)) {
    if (!event.ShiftDown() && TakesFocus(m_button)) {
      m_button->SetFocus();
    } else if (wxWindow* next = FindTabStop(this, !event.ShiftDown())) {
      if (next != this) next->SetFocus();
    }
    return;
  }
  event.Skip();
}

// Tab leaves the control forwards; Shift+Tab goes back to the box.
void CBrowseCtrl::OnButtonKeyDown(wxKeyEvent& event) {
  if (!IsPlainTab(event)) {
    event.Skip();
    return;
  }
  if (event.ShiftDown() && TakesFocus(m_edit)) {
    m_edit->SetFocus();
  } else if (wxWindow* next = FindTabStop(this, !event.ShiftDown())) {
    if (next != this) next->SetFocus();
  }
}

void CBrowseCtrl::SetFocus() {
  if (TakesFocus(m_edit))
    m_edit->SetFocus();
  else
    wxNavigationEnabled<wxControl>::SetFocus();
}

void CBrowseCtrl::OnEditSetFocus(wxFocusEvent& event) {
  event.Skip();
  if (m_bEditFocused) return;
  m_bEditFocused = true;
  SelectAllText();
}

void CBrowseCtrl::OnEditKillFocus(wxFocusEvent& event) {
  event.Skip();
  if (!m_bEditFocused) return;
  m_bEditFocused = false;
  RemoveSelection();
}

// Selecting from the start puts the caret at the end, which brings the end
// of a long path into view.
void CBrowseCtrl::SelectAllText() {
  if (m_edit == nullptr) return;
  m_edit->SetSelection(0, m_edit->GetLastPosition());
}

void CBrowseCtrl::RemoveSelection() {
  if (m_edit == nullptr) return;
  m_edit->SelectNone();
}
