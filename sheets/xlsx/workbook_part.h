#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

// The workbook part: its date system and its sheets in tab order.
class WorkbookHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;

  bool is_workbook = false;  // the part's root element is a workbook
  bool date_1904 = false;
  // The relationship id of each sheet, chart and macro sheets included.
  std::vector<std::string> sheet_ids;

 private:
  // Extensions (extLst) repeat elements such as workbookPr under their own
  // namespace; only the workbook's own ones count.
  int in_extensions_ = 0;
  bool had_root_ = false;
  bool had_properties_ = false;
};

}  // namespace kestrin::sheets
