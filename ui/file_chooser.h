#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <memory>
#include <optional>

// What the browse control asks of an open-file chooser.
struct FileChooserRequest {
  wxWindow* owner = nullptr;
  wxString title;
  wxString default_extension;
  wxString initial_path;
  wxString filter;
  bool open = true;
  // Chooser flags: 0x2 asks before overwriting (save), 0x1000 allows only
  // existing files.
  unsigned long flags = 0;
};

// The open-file chooser behind the browse control, so tests can answer it.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The full path the user accepted, or nothing when the chooser was
  // cancelled or closed.
  virtual std::optional<wxString> Choose(const FileChooserRequest& request) = 0;
};

// The toolkit's own modal file dialog.
std::unique_ptr<FileChooser> MakeDialogFileChooser();
