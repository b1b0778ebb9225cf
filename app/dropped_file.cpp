/*
 * Sorts a dropped file by its extension first; the drop height decides only for text lists and
 * unknown extensions.
 */
#include "app/dropped_file.h"

#include <wx/filename.h>

#include <cstdlib>

#include "prepare/list_kinds.h"

DropBox BoxForDroppedFile(const wxString& path, int y, int payee_box_y, int results_box_y) {
  const kestrin::ListKind* kind = kestrin::FindListKind(wxFileName(path).GetExt().utf8_string());
  if (kind != nullptr && kind->reader != kestrin::ListReader::kText) return DropBox::kPayeeList;
  // A tie goes to the payee list: boxes at 100 and 300 with y = 200 compare 100 < 100.
  return std::abs(y - results_box_y) < std::abs(y - payee_box_y) ? DropBox::kResults
                                                                 : DropBox::kPayeeList;
}
