#include "sheets/xlsx/workbook_part.h"

#include <cstring>

namespace kestrin::sheets {

void WorkbookHandler::Start(std::string_view name, const char** attributes) {
  if (!had_root_) {
    had_root_ = true;
    is_workbook = name == "workbook";
  }
  if (name == "extLst") {
    ++in_extensions_;
  } else if (in_extensions_ > 0) {
    return;
  } else if (name == "workbookPr" && !had_properties_) {
    had_properties_ = true;
    const char* value = FindAttribute(attributes, "date1904");
    date_1904 =
        value != nullptr && (std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0);
  } else if (name == "sheet") {
    const char* id = FindAttribute(attributes, "id", true);
    if (id != nullptr) sheet_ids.emplace_back(id);
  }
}

void WorkbookHandler::End(std::string_view name) {
  if (name == "extLst" && in_extensions_ > 0) --in_extensions_;
}

}  // namespace kestrin::sheets
