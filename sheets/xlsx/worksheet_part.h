#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheets/sheet.h"
#include "sheets/xlsx/string_item.h"
#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

// Why a workbook is refused whose kept cells hold more than `max_bytes` of
// text.
Failure TooMuchText(std::uint64_t max_bytes);

// Why a workbook is refused whose cell needs the shared string `index` that
// its table lacks; `missing_part` names the part the workbook names for the
// table but lacks, if so.
Failure MissingSharedString(std::string_view index, const std::string& missing_part = {});

// A worksheet part's cells into a Sheet. Cells right of `columns` only count
// for the end row. A cell's text longer than a cell holds is refused. The
// sheet is read before the shared strings, so that only the strings its kept
// cells use need be kept: their cells hold the table's indices until
// Sheet::ResolveSharedTexts, and are the one list of what is wanted
// (Sheet::ForEachSharedText).
class WorksheetHandler : public XmlHandler {
 public:
  WorksheetHandler(Sheet& sheet, const std::vector<bool>& date_styles, std::uint32_t columns,
                   bool date_1904)
      : sheet_(sheet), date_styles_(date_styles), columns_(columns), date_1904_(date_1904) {}

  // The most text the kept cells may hold (LoadOptions::max_text_bytes).
  void set_max_text_bytes(std::uint64_t bytes) { max_text_bytes_ = bytes; }

  // The merged ranges that cover kept cells, cut to the kept columns, for
  // Sheet::BlankCovered once the whole part is read (they are listed after
  // the cells, or by some writers before them).
  std::vector<CellRange> TakeMergedRanges() { return std::move(merged_); }

  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;
  void Text(std::string_view text) override;
  // A cell of the shape writers give nearly every cell, <c r=".." s=".."
  // t=".."><v>..</v></c> or <c .../>, of plain values without spaces or
  // references, and a row of nothing but such cells, read straight from the
  // bytes.
  std::size_t ReadWhole(std::string_view bytes) override;

 private:
  // A cell read straight from the bytes: views into them.
  struct PlainCellParts {
    std::string_view reference, type, style, value;
    bool has_value = false;
  };
  static const char* PlainCell(const char* p, const char* end, PlainCellParts& cell);
  void AddPlainCell(const PlainCellParts& cell);
  void StartRow(const char** attributes);
  void StartRow(std::string_view r);
  void AddMergedRange(const char** attributes);
  void StartCell(const char** attributes);
  // Absent attributes are empty.
  void StartCell(std::string_view reference, std::string_view type, std::string_view style);
  void EndCell();
  void AddValue(std::uint32_t row, std::uint32_t column);

  Sheet& sheet_;
  const std::vector<bool>& date_styles_;
  std::uint32_t columns_;
  bool date_1904_;
  std::uint64_t max_text_bytes_ = kMaxSheetTextBytes;
  std::vector<CellRange> merged_;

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
  std::vector<PlainCellParts> row_cells_;  // a row's cells read straight from the bytes
};

}  // namespace kestrin::sheets
