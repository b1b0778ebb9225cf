#include "prepare/tin_type_pass.h"

namespace kestrin {

void RunTinTypePass(Report& report, const RowLists& rows, DeleteList& DELETE_LIST) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view type = rows.TYPE_LIST[i];
    if (type == "1" || type == "2" || type == "3") continue;
    report.Line("Line ", i, " - Type is ", type, ", which is incorrect.");
    DELETE_LIST.push_back(i);
  }
  if (DELETE_LIST.empty()) report.Line("  - All TIN types have value of 1, 2 or 3.");
}

}  // namespace kestrin
