// Opening a folder or a file on Windows: through the shell, Explorer with the
// file selected for a folder, the program the file's kind is registered to
// for a file.
#include <wx/msw/private.h>
// After the wx headers, which bring in windows.h.
#include <shellapi.h>
#include <shlobj.h>

#include "app/open_folder.h"

namespace {

// The shell's item for `path`; null when the shell does not know it.
PIDLIST_ABSOLUTE ParsedShellItem(const wxString& path) {
  PIDLIST_ABSOLUTE item = nullptr;
  if (FAILED(::SHParseDisplayName(path.wc_str(), nullptr, &item, 0, nullptr))) return nullptr;
  return item;
}

bool ShellOpen(const wxString& path) {
  const HINSTANCE result =
      ::ShellExecuteW(nullptr, L"open", path.wc_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool LaunchInDesktop(const DesktopTarget& target) {
  if (!target.folder) return ShellOpen(target.path);
  if (!target.select.empty()) {
    PIDLIST_ABSOLUTE folder = ParsedShellItem(target.path);
    PIDLIST_ABSOLUTE selected = ParsedShellItem(target.select);
    bool shown = false;
    if (folder != nullptr && selected != nullptr) {
      PCUITEMID_CHILD items[] = {::ILFindLastID(selected)};
      shown = SUCCEEDED(::SHOpenFolderAndSelectItems(folder, 1, items, 0));
    }
    ::CoTaskMemFree(selected);
    ::CoTaskMemFree(folder);
    if (shown) return true;
  }
  // No file to select, or the shell could not: the folder alone.
  return ShellOpen(target.path);
}
