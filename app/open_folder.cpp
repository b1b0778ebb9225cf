/*
 * Hands the path to the launcher and, when that returns false, shows a modal box with the path;
 * its last argument tells the folder case from the file case.
 */
#include "app/open_folder.h"

#include "app/FolderPathDlg.h"

void OpenFolder(wxWindow* parent, const wxString& folder, const wxString& select,
                const DesktopLauncher& launch) {
  if (launch({folder, true, select})) return;
  CFolderPathDlg box(parent, folder, CFolderPathDlg::kNoFileManager);
  box.ShowModal();
}

void OpenFile(wxWindow* parent, const wxString& file, const DesktopLauncher& launch) {
  if (launch({file, false, {}})) return;
  CFolderPathDlg box(parent, file, CFolderPathDlg::kNoProgram);
  box.ShowModal();
}
