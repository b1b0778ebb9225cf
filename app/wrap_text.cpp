#include "app/wrap_text.h"

#include <wx/arrstr.h>

#include "common/system/path_parts.h"

namespace {

const wxString kSeparators = wxString("/") + wxUniChar(kestrin::kPathSeparator);

// Where the first line of `line` ends (its length when it fits): after a
// space (dropped) or after a path separator (kept).
std::size_t BreakAt(const wxString& line, std::size_t width, std::size_t* skip) {
  *skip = 0;
  if (line.length() <= width) return line.length();
  const std::size_t space = line.rfind(' ', width);
  if (space != wxString::npos && space > 0) {
    *skip = 1;
    return space;
  }
  // "/", and the system's own separator ("\\" on Windows).
  const std::size_t slash = line.find_last_of(kSeparators, width - 1);
  if (slash != wxString::npos && slash > 0) return slash + 1;
  return width;
}

}  // namespace

wxString WrapText(const wxString& text, std::size_t width) {
  if (width == 0) return text;
  wxString wrapped;
  const wxArrayString lines = wxSplit(text, '\n', '\0');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) wrapped += '\n';
    wxString rest = lines[i];
    for (;;) {
      std::size_t skip = 0;
      const std::size_t end = BreakAt(rest, width, &skip);
      wrapped += rest.substr(0, end);
      rest = rest.substr(end + skip);
      if (rest.empty()) break;
      wrapped += '\n';
    }
  }
  return wrapped;
}
