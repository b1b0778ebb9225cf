#include "app/open_folder.h"

#include <wx/filename.h>
#include <wx/mimetype.h>
#include <wx/utils.h>

#include <memory>

#include "app/FolderPathDlg.h"

bool LaunchFileManager(const wxString& folder) {
  // Without a program for folders the launcher may still start and then
  // fail unseen: ask the desktop's list of programs first.
  const std::unique_ptr<wxFileType> folders(
      wxTheMimeTypesManager->GetFileTypeFromMimeType("inode/directory"));
  if (folders == nullptr) return false;
  return wxLaunchDefaultApplication(wxFileName::DirName(folder).GetFullPath());
}

void OpenFolder(wxWindow* parent, const wxString& folder,
                const std::function<bool(const wxString&)>& launch) {
  if (launch(folder)) return;
  CFolderPathDlg box(parent, folder);
  box.ShowModal();
}
