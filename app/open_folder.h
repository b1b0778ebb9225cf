#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// Opens `folder` in the desktop's file manager; false when the desktop has
// no program for folders or it could not be started.
bool LaunchFileManager(const wxString& folder);

// "Open folder": opens `folder` through `launch`; when that fails, says so
// in a box that shows the folder's path, ready to copy (CFolderPathDlg).
void OpenFolder(wxWindow* parent, const wxString& folder,
                const std::function<bool(const wxString&)>& launch = LaunchFileManager);
