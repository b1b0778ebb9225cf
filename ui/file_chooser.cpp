#include "ui/file_chooser.h"

#include <wx/arrstr.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {

// GTK's patterns match case: "*.txt" would hide "LIST.TXT", so each "*.ext"
// also gets its upper-case form. "*.*" matches only names with a dot there,
// so it becomes "*" (names without an extension show too).
wxString GtkWildcard(const wxString& filter) {
  wxArrayString parts = wxSplit(filter, '|', '\0');
  for (std::size_t i = 1; i < parts.size(); i += 2) {
    if (parts[i] == "*.*") {
      parts[i] = "*";
      continue;
    }
    wxArrayString patterns = wxSplit(parts[i], ';', '\0');
    const std::size_t count = patterns.size();
    for (std::size_t p = 0; p < count; ++p)
      if (patterns[p].Upper() != patterns[p]) patterns.push_back(patterns[p].Upper());
    parts[i] = wxJoin(patterns, ';', '\0');
  }
  return wxJoin(parts, '|', '\0');
}

class DialogFileChooser : public FileChooser {
 public:
  std::optional<wxString> Choose(const FileChooserRequest& request) override {
    if (request.folder) {
      wxDirDialog dialog(request.owner, request.title, request.initial_path,
                         wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
      if (dialog.ShowModal() != wxID_OK) return std::nullopt;
      return dialog.GetPath();
    }
    // Opens in the folder of the current path with its name filled in.
    wxString folder, name;
    if (!request.initial_path.empty()) {
      const wxFileName initial(request.initial_path);
      folder = initial.GetPath();
      name = initial.GetFullName();
    }
    wxFileDialog dialog(request.owner, request.title, folder, name, GtkWildcard(request.filter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetPath();
  }
};

}  // namespace

std::unique_ptr<FileChooser> MakeDialogFileChooser() {
  return std::make_unique<DialogFileChooser>();
}
