/*
 * Pools each finished item in file order, so that a string's pool index is its position in the
 * table.
 */
#include "sheets/shared_strings_part.h"

namespace kestrin::sheets {

void SharedStringsHandler::Start(std::string_view name, const char**) {
  if (name == "si") {
    in_item_ = true;
  } else if (in_item_) {
    item_.Start(name);
  }
}

void SharedStringsHandler::End(std::string_view name) {
  if (name == "si") {
    in_item_ = false;
    if (strings.size() >= 0xFFFFFFFEu) {
      failure = Failure{"the workbook has too many shared strings"};
      return;
    }
    // An empty item is added too, or later indexes would shift.
    strings.Add(item_.Take());
  } else if (in_item_) {
    item_.End(name);
  }
}

}  // namespace kestrin::sheets
