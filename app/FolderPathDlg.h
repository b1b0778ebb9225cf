#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

// Shown when no file manager could be opened on a folder: says so and holds
// the folder's path in a read-only box, selected, with a button that copies
// it, so the clerk can paste it into a file manager or an upload page.
class CFolderPathDlg : public wxDialog {
 public:
  CFolderPathDlg(wxWindow* parent, const wxString& folder);

  wxTextCtrl& PathBox() { return *m_path; }
  // Puts the path on the clipboard; false when the clipboard is not there.
  bool CopyPath();

 private:
  wxTextCtrl* m_path = nullptr;
};

// The id of the dialog's "Copy path" button.
inline constexpr int kCopyPathId = wxID_COPY;
