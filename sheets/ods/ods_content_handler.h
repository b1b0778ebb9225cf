#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/sheet.h"
#include "sheets/text_pool.h"
#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

// Reads the cells of the first table of an .ods content part. Repeated rows
// and cells are kept once with their count, and a text once however often it
// repeats, so a row repeated to the sheet's end costs one row; only the kept
// columns are ever laid out cell by cell, within a bound on their number.
class OdsContentHandler : public XmlHandler {
 public:
  // `max_text_bytes` bounds the kept cells' texts, spaces written as a count
  // included.
  OdsContentHandler(std::uint32_t columns, std::uint64_t max_text_bytes);

  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;
  void Text(std::string_view text) override;

  bool has_table() const { return table_seen_; }
  // The sheet the part described, once it has been parsed whole, keeping
  // the columns `choice` picks (none: all).
  Sheet TakeSheet(const ColumnChoice* choice = nullptr);

 private:
  enum class Value : std::uint8_t { kNone, kNumber, kDate, kTime, kBoolean, kString, kOther };
  struct Cell {
    std::uint32_t column;
    CellKind kind;
    bool is_date;
    double number;
    std::uint32_t text;  // into texts_
  };
  // `count` rows from `first` alike: the cells [begin, end) of cells_.
  struct RowRun {
    std::uint32_t first;
    std::uint32_t count;
    std::size_t begin;
    std::size_t end;
    bool noted;  // holds cells right of the kept columns
  };

  void StartRow(const char** attributes);
  void EndRow();
  // The attributes of a cell that say what it holds.
  struct CellAttributes {
    const char* office_type = nullptr;  // office:value-type
    const char* calc_type = nullptr;    // calcext:value-type, LibreOffice's own
    const char* value = nullptr;
    const char* date_value = nullptr;
    const char* time_value = nullptr;
    const char* string_value = nullptr;
    const char* formula = nullptr;
    std::uint32_t repeat = 1;
  };
  static CellAttributes ReadCellAttributes(const char** attributes);
  Value ValueOf(const CellAttributes& cell);

  void StartCell(const char** attributes, bool covered);
  void EndCell();
  void StartInCell(std::string_view name, const char** attributes);
  void Append(std::string_view literal);
  bool Fail(std::string reason);

  std::uint32_t columns_;
  std::uint64_t max_text_bytes_;
  std::uint64_t text_bytes_ = 0;
  std::uint64_t laid_out_cells_ = 0;

  int depth_ = 0;
  int table_depth_ = 0;  // the first table's, while it is open
  bool table_seen_ = false;
  bool in_row_ = false;
  std::uint64_t row_ = 0;
  std::uint32_t row_repeat_ = 1;
  std::size_t row_begin_ = 0;
  bool row_noted_ = false;
  std::uint64_t column_ = 0;

  int cell_depth_ = 0;  // nonzero inside a cell
  Value value_ = Value::kNone;
  std::uint32_t column_repeat_ = 1;
  double number_ = 0;
  bool has_string_value_ = false;
  bool covered_ = false;               // under a merged cell
  bool shown_may_be_boolean_ = false;  // a formula's 1 or 0, until its shown text tells
  int paragraphs_ = 0;
  int paragraph_depth_ = 0;  // nonzero inside a paragraph
  int skip_depth_ = 0;       // nonzero inside an annotation, whose text is no content
  bool pending_space_ = false;
  bool paragraph_has_text_ = false;
  std::string text_;

  std::vector<Cell> cells_;
  std::vector<RowRun> runs_;
  TextPool texts_;
};

}  // namespace kestrin::sheets
