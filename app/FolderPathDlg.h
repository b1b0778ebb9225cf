#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

// Shown when the desktop could not open a folder (no file manager) or a file
// (no program for it): says so and holds the path in a read-only box,
// selected, with a button that copies it, so the clerk can paste it into a
// file manager, a program or an upload page.
class CFolderPathDlg : public wxDialog {
 public:
  enum Kind { kNoFileManager, kNoProgram };

  CFolderPathDlg(wxWindow* parent, const wxString& path, Kind kind = kNoFileManager);

  wxTextCtrl& PathBox() { return *m_path; }
  // Puts the path on the clipboard; false when the clipboard is not there.
  bool CopyPath();

 private:
  wxTextCtrl* m_path = nullptr;
};

// The id of the dialog's "Copy path" button.
inline constexpr int kCopyPathId = wxID_COPY;
