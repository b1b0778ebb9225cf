#include "sheet_list.h"

namespace kestrin {

std::optional<Failure> LoadSheetList(const std::string& path, RowLists&) {
  return FileFailure("read workbook", path, "spreadsheet lists are not supported in this build");
}

}  // namespace kestrin
