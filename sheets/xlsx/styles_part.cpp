#include "sheets/xlsx/styles_part.h"

#include <algorithm>

#include "sheets/number_format.h"
#include "sheets/unsigned_text.h"

namespace kestrin::sheets {

void StylesHandler::Start(std::string_view name, const char** attributes) {
  if (name == "numFmt") {
    const char* id = FindAttribute(attributes, "numFmtId");
    const char* code = FindAttribute(attributes, "formatCode");
    std::uint32_t value = 0;
    if (id != nullptr && code != nullptr && ParseUnsigned(id, &value) && IsDateFormatCode(code)) {
      custom_dates_.push_back(value);
    }
  } else if (name == "cellXfs") {
    in_cell_xfs_ = true;
  } else if (name == "xf" && in_cell_xfs_) {
    const char* id = FindAttribute(attributes, "numFmtId");
    std::uint32_t value = 0;
    bool is_date = false;
    if (id != nullptr && ParseUnsigned(id, &value)) {
      is_date = IsBuiltInDateFormat(value) ||
                std::find(custom_dates_.begin(), custom_dates_.end(), value) != custom_dates_.end();
    }
    date_styles.push_back(is_date);
  }
}

void StylesHandler::End(std::string_view name) {
  if (name == "cellXfs") in_cell_xfs_ = false;
}

}  // namespace kestrin::sheets
