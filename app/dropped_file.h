#pragma once

#include <wx/string.h>

enum class DropBox { kPayeeList, kResults };

// Which box a file dropped on the dialog belongs in. The service's results
// are text files, so a list that is not read as text (a workbook, a .csv
// list) can only be a payee list; a .txt file (either kind) or any other
// goes to the box nearer the drop, by the height `y` it was dropped at.
DropBox BoxForDroppedFile(const wxString& path, int y, int payee_box_y, int results_box_y);
