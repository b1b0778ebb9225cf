#include "ui/file_drop.h"

#include <wx/filename.h>

#include <cstdlib>

bool PathDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) {
  if (files.empty()) return false;
  return m_dropped(x, y, files[0]);
}

DropBox BoxForDroppedFile(const wxString& path, int y, int payee_box_y, int results_box_y) {
  const wxString extension = wxFileName(path).GetExt().Lower();
  if (extension == "csv" || extension == "xls" || extension == "xlsx" || extension == "ods")
    return DropBox::kPayeeList;
  return std::abs(y - results_box_y) < std::abs(y - payee_box_y) ? DropBox::kResults
                                                                 : DropBox::kPayeeList;
}
