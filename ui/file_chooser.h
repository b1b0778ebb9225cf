#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <memory>
#include <optional>

// What the browse control asks of an open-file chooser.
struct FileChooserRequest {
  wxWindow* owner = nullptr;
  wxString title;
  // The chooser opens in this path's folder with its name filled in.
  wxString initial_path;
  // Pairs of "description|patterns", the first one chosen at the start.
  wxString filter;
  // A folder is chosen, not a file (the filter is not used).
  bool folder = false;
};

// The open-file (or folder) chooser behind the browse control and the
// window, so tests can answer it.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The full path the user accepted, or nothing when the chooser was
  // cancelled or closed.
  virtual std::optional<wxString> Choose(const FileChooserRequest& request) = 0;
};

// The toolkit's own modal file dialog.
std::unique_ptr<FileChooser> MakeDialogFileChooser();
