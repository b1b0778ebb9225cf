// The browse control's pointer, keys and focus. No timers: hover and press
// follow the window's enter, leave and focus events.
#include "ui/BrowseCtrl.h"
#include "ui/tab_order.h"

void CBrowseCtrl::OnLeftDown(wxMouseEvent& event) {
  if (!IsEnabled()) return;
  // A click gives the control the focus, as a push button takes it; coming
  // from the box it stays on the control, so space then acts on the button.
  if (!HasFocus()) wxControl::SetFocus();
  if (m_rcButton.Contains(event.GetPosition())) {
    RemoveSelection();
    if (!HasCapture()) CaptureMouse();
    m_bPressed = true;
  }
  Refresh();
  Update();
}

void CBrowseCtrl::OnLeftUp(wxMouseEvent& event) {
  if (!HasCapture()) return;
  ReleaseMouse();
  m_bPressed = false;
  RefreshRect(m_rcButton);
  Update();
  if (m_rcButton.Contains(event.GetPosition())) DoBrowse();
}

void CBrowseCtrl::OnMouseMove(wxMouseEvent& event) {
  const bool over = m_rcButton.Contains(event.GetPosition());
  if (!m_bHover && over) {
    m_bHover = true;
    if (HasCapture()) m_bPressed = true;
    RefreshRect(m_rcButton);
    Update();
  } else if (m_bHover && !over) {
    // A press dragged off the button lets it rise at once.
    EndHover();
  }
}

void CBrowseCtrl::OnMouseLeave(wxMouseEvent& event) {
  event.Skip();
  EndHover();
}

void CBrowseCtrl::OnEditEnter(wxMouseEvent& event) {
  event.Skip();
  EndHover();
}

void CBrowseCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
  m_bPressed = false;
  EndHover();
  Refresh();
}

void CBrowseCtrl::EndHover() {
  if (!m_bHover) return;
  m_bHover = false;
  m_bPressed = false;
  Refresh();
  Update();
}

void CBrowseCtrl::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    DoBrowse();
    return;
  }
  if (key == WXK_SPACE) {
    m_bPressed = true;
    Refresh();
    Update();
    return;
  }
  event.Skip();
}

void CBrowseCtrl::OnKeyUp(wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_SPACE) {
    event.Skip();
    return;
  }
  m_bPressed = false;
  Refresh();
  Update();
  DoBrowse();
}

// Enter in the box browses and never reaches the dialog's default button.
// Tab leaves the whole control, as if the box were the control itself.
void CBrowseCtrl::OnEditKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    DoBrowse();
    return;
  }
  if (key == WXK_TAB && !event.ControlDown() && !event.AltDown()) {
    if (wxWindow* next = FindTabStop(this, !event.ShiftDown())) {
      if (next != this) next->SetFocus();
    }
    return;
  }
  event.Skip();
}

void CBrowseCtrl::SetFocus() {
  if (m_edit != nullptr && m_edit->IsEnabled())
    m_edit->SetFocus();
  else
    wxControl::SetFocus();
}

void CBrowseCtrl::OnSetFocus(wxFocusEvent& event) {
  event.Skip();
  if (m_edit == nullptr || m_bEditFocused || event.GetWindow() == m_edit) return;
  // Moving the focus from inside a focus change confuses GTK: do it after.
  CallAfter(&CBrowseCtrl::FocusEditBox);
}

void CBrowseCtrl::FocusEditBox() {
  if (m_edit == nullptr || FindFocus() != this) return;
  m_edit->SetFocus();
  if (m_bEditFocused) return;
  m_bEditFocused = true;
  SelectAllText();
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
