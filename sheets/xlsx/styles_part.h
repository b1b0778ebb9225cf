#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

// Which cell formats (by their index in cellXfs) show dates.
class StylesHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;

  std::vector<bool> date_styles;

 private:
  std::vector<std::uint32_t> custom_dates_;  // numFmts come before cellXfs
  bool in_cell_xfs_ = false;
};

}  // namespace kestrin::sheets
