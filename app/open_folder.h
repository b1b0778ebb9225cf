#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// What the desktop is asked to open.
struct DesktopTarget {
  wxString path;  // a folder, or a file to open in its program
  bool folder = true;
  wxString select;  // a file of the folder to show selected, where the desktop can
};

// Asks the desktop to open `target`: its default file manager for a folder
// (on Windows, Explorer with the file selected), the program it opens such
// files with for a file. False when it has no program for it or the program
// could not be started. Each platform has its own source (open_folder_gtk.cpp
// through GIO, the desktop's own list of programs; open_folder_windows.cpp
// through the shell).
bool LaunchInDesktop(const DesktopTarget& target);

using DesktopLauncher = std::function<bool(const DesktopTarget&)>;

// "Open folder": opens `folder` with `select` selected through `launch`;
// when that fails, says so in a box that shows the folder's path, ready to
// copy (CFolderPathDlg).
void OpenFolder(wxWindow* parent, const wxString& folder, const wxString& select = {},
                const DesktopLauncher& launch = LaunchInDesktop);

// "Open report": opens `file` in its program through `launch`; when that
// fails, says so in a box that shows the file's path, ready to copy.
void OpenFile(wxWindow* parent, const wxString& file,
              const DesktopLauncher& launch = LaunchInDesktop);
