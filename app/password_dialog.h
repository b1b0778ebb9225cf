#pragma once

#include <wx/dialog.h>

#include "common/secrets/password.h"

class wxStaticText;
class wxTextCtrl;

// Asks for the password of a password-protected workbook: which file, a box
// that shows dots for what is typed, OK and Cancel. After a wrong password
// it says so above the box. OK stays greyed while the box is empty; Escape
// and the close box cancel.
class PasswordDialog : public wxDialog {
 public:
  PasswordDialog(wxWindow* parent, const wxString& path, bool wrong_before);

  // The password typed, taken out of the box, which is left empty; the
  // copies the toolkit gave on the way are wiped.
  kestrin::Password TakePassword();

  wxTextCtrl& PasswordBox() { return *m_box; }
  // Null unless the last password was wrong.
  wxStaticText* WrongText() { return m_wrong; }

  static constexpr const char* kWrongPassword = "The password is wrong. Try again.";

 private:
  wxTextCtrl* m_box = nullptr;
  wxStaticText* m_wrong = nullptr;
};
