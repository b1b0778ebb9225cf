/*
 * Builds the password question from top to bottom in one sizer and, once it is closed, hands over
 * what was typed. The caller runs ShowModal first and calls TakePassword after it, while the
 * dialog still exists; a second call finds the box empty.
 */
#include "app/password_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/app_resources.h"
#include "app/message_box_sink.h"
#include "app/wrap_text.h"
#include "common/secrets/secret_bytes.h"

PasswordDialog::PasswordDialog(wxWindow* parent, const wxString& path, bool wrong_before)
    : wxDialog(parent, wxID_ANY, ApplicationTitle(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  if (wrong_before) {
    m_wrong = new wxStaticText(this, wxID_ANY, kWrongPassword);
    m_wrong->SetFont(m_wrong->GetFont().Bold());
    m_wrong->SetForegroundColour(*wxRED);
    column->Add(m_wrong, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP));
  }
  const wxString text = "The workbook " + path + " is protected by a password. Type its password:";
  // A label reads "&" as a mnemonic's mark: the path's own are escaped.
  column->Add(
      new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(WrapText(text, kMessageWidth))),
      wxSizerFlags().Border());
  m_box = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxTE_PASSWORD);
  column->Add(m_box, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));
  column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
  SetSizerAndFit(column);
  SetIcons(ApplicationIcons());
  // Enter in the box is OK; Escape and the close box are Cancel.
  SetAffirmativeId(wxID_OK);
  SetEscapeId(wxID_CANCEL);
  // wxWidgets sends this event for the OK button again and again in idle time, so its state
  // follows the box without a handler for each keystroke.
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_box->IsEmpty()); },
      wxID_OK);
  m_box->SetFocus();
  CentreOnParent();
}

kestrin::Password PasswordDialog::TakePassword() {
  wxString typed = m_box->GetValue();
  // ChangeValue, unlike SetValue, sends no text event.
  m_box->ChangeValue(wxEmptyString);
  kestrin::Password password;
  {
    const wxScopedCharBuffer utf8 = typed.utf8_str();
    password.Append(std::string_view(utf8.data(), utf8.length()));
    // The bytes are overwritten while their buffer is still alive, after the password has taken
    // them in; the block's end then releases it.
    kestrin::WipeMemory(const_cast<char*>(utf8.data()), utf8.length());
  }
  // Overwritten character by character, since merely emptying a string need not erase its memory.
  for (auto c = typed.begin(); c != typed.end(); ++c) *c = ' ';
  return password;
}
