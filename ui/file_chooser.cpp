#include "ui/file_chooser.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/arrstr.h>

namespace {

constexpr unsigned long kOverwritePrompt = 0x2;
constexpr unsigned long kFileMustExist = 0x1000;

// "*.*" matches only names with a dot in the GTK chooser; "All Files" must
// also show files without an extension, so those patterns become "*".
wxString GtkWildcard(const wxString& filter) {
  wxArrayString parts = wxSplit(filter, '|', '\0');
  for (std::size_t i = 1; i < parts.size(); i += 2)
    if (parts[i] == "*.*") parts[i] = "*";
  return wxJoin(parts, '|', '\0');
}

class DialogFileChooser : public FileChooser {
 public:
  std::optional<wxString> Choose(const FileChooserRequest& request) override {
    long style = request.open ? wxFD_OPEN : wxFD_SAVE;
    if (!request.open && (request.flags & kOverwritePrompt) != 0) style |= wxFD_OVERWRITE_PROMPT;
    if (request.open && (request.flags & kFileMustExist) != 0) style |= wxFD_FILE_MUST_EXIST;
    // Opens in the folder of the current path with its name filled in.
    wxString folder, name;
    if (!request.initial_path.empty()) {
      const wxFileName initial(request.initial_path);
      folder = initial.GetPath();
      name = initial.GetFullName();
    }
    wxFileDialog dialog(request.owner, request.title, folder, name, GtkWildcard(request.filter), style);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    wxString path = dialog.GetPath();
    if (!request.default_extension.empty() && wxFileName(path).GetExt().empty())
      path += "." + request.default_extension;
    return path;
  }
};

}  // namespace

std::unique_ptr<FileChooser> MakeDialogFileChooser() { return std::make_unique<DialogFileChooser>(); }
