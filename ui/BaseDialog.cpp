#include "ui/BaseDialog.h"

#include <wx/sizer.h>

#include <algorithm>

#include "ui/BtnST.h"

CBaseDialog::CBaseDialog(const DialogTemplate& dialog_template, wxWindow* parent)
    : m_brush(PageColour(), wxBRUSHSTYLE_SOLID), m_template(dialog_template) {
  // A main dialog has no parent; don't let the toolkit pick one.
  const long style =
      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | (parent == nullptr ? wxDIALOG_NO_PARENT : 0);
  Create(parent, wxID_ANY, wxString::FromUTF8(dialog_template.caption), wxDefaultPosition,
         wxDefaultSize, style);
  m_content = new wxScrolledWindow(this, wxID_ANY);
  auto* fill = new wxBoxSizer(wxVERTICAL);
  fill->Add(m_content, wxSizerFlags(1).Expand());
  SetSizer(fill);
  m_templateWindows = BuildFromTemplate(*this, dialog_template, m_content);
  Layout();
  Bind(wxEVT_INIT_DIALOG, &CBaseDialog::OnInitDialogEvent, this);
  Bind(wxEVT_BUTTON, &CBaseDialog::OnButton, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CBaseDialog::OnButton, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CBaseDialog::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &CBaseDialog::OnCharHook, this);
  Bind(wxEVT_IDLE, &CBaseDialog::OnIdle, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, &CBaseDialog::OnSysColourChanged, this);
}

CBaseDialog::~CBaseDialog() = default;

void CBaseDialog::OnOK() {
  // If either step fails, the dialog stays open and its return code is untouched.
  if (!Validate() || !TransferDataFromWindow()) return;
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    // EndModal is valid only in a modal loop. A modeless dialog stores its result and is hidden,
    // not destroyed.
    SetReturnCode(wxID_OK);
    Hide();
  }
}

void CBaseDialog::OnCancel() {
  if (IsModal()) {
    EndModal(wxID_CANCEL);
  } else {
    SetReturnCode(wxID_CANCEL);
    Hide();
  }
}

bool CBaseDialog::TransferDataToWindow() {
  return wxDialog::TransferDataToWindow() && DoDataExchange(false);
}

bool CBaseDialog::TransferDataFromWindow() {
  return wxDialog::TransferDataFromWindow() && DoDataExchange(true);
}

bool CBaseDialog::DoDataExchange(bool /*saving*/) { return true; }

bool CBaseDialog::OnInitDialog() {
  TransferDataToWindow();
  UpdateWindowUI(wxUPDATE_UI_RECURSE);
  return true;
}

// Puts `control` in the place of the first template window with this id: it takes over the
// rectangle, the tab position and the list entry before the placeholder is destroyed. Rectangle
// and tab order are relative to the parent, so `control` must share the placeholder's. Returns
// false and changes nothing if the id is not found or `control` already holds the entry.
bool CBaseDialog::ReplaceTemplateControl(int id, wxWindow& control) {
  const auto found = std::find_if(
      m_templateWindows.begin(), m_templateWindows.end(),
      [id](const wxWindow* window) { return window != nullptr && window->GetId() == id; });
  if (found == m_templateWindows.end() || *found == &control) return false;
  wxWindow* placeholder = *found;
  control.SetSize(placeholder->GetRect());
  control.MoveAfterInTabOrder(placeholder);
  *found = &control;
  placeholder->Destroy();
  return true;
}

wxWindow* CBaseDialog::TemplateWindow(int id) const {
  const auto found = std::find_if(
      m_templateWindows.begin(), m_templateWindows.end(),
      [id](const wxWindow* window) { return window != nullptr && window->GetId() == id; });
  return found == m_templateWindows.end() ? nullptr : *found;
}

void CBaseDialog::OnInitDialogEvent(wxInitDialogEvent& /*event*/) { OnInitDialog(); }

void CBaseDialog::OnButton(wxCommandEvent& event) {
  if (event.GetId() == wxID_OK) {
    OnOK();
  } else {
    // Only OK and Cancel are bound to this handler, so any other id here is Cancel.
    OnCancel();
  }
}

// The close box is the Cancel command, as in every dialog.
void CBaseDialog::OnClose(wxCloseEvent& /*event*/) { OnCancel(); }

void CBaseDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
    OnCancel();
    return;
  }
  // Alt and a button's mnemonic press it, as in any dialog.
  if (PressButtonForMnemonic(*this, event)) return;
  event.Skip();
}

// Controls follow their update handlers while the dialog is idle; a control
// without one is left exactly as it is.
void CBaseDialog::OnIdle(wxIdleEvent& event) {
  UpdateWindowUI(wxUPDATE_UI_RECURSE | wxUPDATE_UI_FROMIDLE);
  event.Skip();
}

void CBaseDialog::OnSysColourChanged(wxSysColourChangedEvent& event) {
  event.Skip();
  m_brush.SetColour(PageColour());
}
