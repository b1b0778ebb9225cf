#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/sheet.h"
#include "sheets/string_item.h"
#include "sheets/xml_part.h"

namespace kestrin::sheets {

// A worksheet part's cells into a Sheet. Cells right of `columns` only count
// for the end row.
class WorksheetHandler : public XmlHandler {
 public:
  WorksheetHandler(Sheet& sheet, const std::vector<bool>& date_styles, std::uint32_t columns,
                   bool date_1904)
      : sheet_(sheet), date_styles_(date_styles), columns_(columns), date_1904_(date_1904) {}

  // The shared strings part the workbook names but lacks, for the error of a
  // cell that needs it.
  void set_missing_shared_strings(std::string part) { missing_shared_strings_ = std::move(part); }

  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;
  void Text(std::string_view text) override;

 private:
  void StartRow(const char** attributes);
  void StartCell(const char** attributes);
  void EndCell();
  void AddValue(std::uint32_t row, std::uint32_t column);

  Sheet& sheet_;
  const std::vector<bool>& date_styles_;
  std::uint32_t columns_;
  bool date_1904_;
  std::string missing_shared_strings_;

  std::uint32_t row_ = 0;
  std::uint32_t next_row_ = 0;
  std::uint32_t next_column_ = 0;
  bool in_cell_ = false;
  bool in_value_ = false;
  bool in_inline_ = false;
  bool has_value_ = false;
  std::uint32_t cell_row_ = 0;
  std::uint32_t cell_column_ = 0;
  char type_ = 'n';
  std::uint32_t style_ = 0;
  std::string value_;
  StringItem inline_;
};

}  // namespace kestrin::sheets
