#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "sheets/sheet.h"
#include "sheets/text_pool.h"

namespace kestrin::sheets {

// Lays out the first table of a web page as a sheet, from the page's elements
// as they stream past (names in lower case, text as UTF-8 with its character
// references decoded), the way Excel opens such a page:
// - every row of the table is a row of the sheet, its header rows (<thead>)
//   first and its footer rows (<tfoot>) last, as a browser shows them; <th>
//   cells are cells like <td>;
// - a cell spanning columns or rows (colspan, rowspan) holds its text in its
//   first column and row, and the places it covers are empty, as in the
//   merged cell Excel makes of it; later cells move right past them;
// - a cell's text is what a browser shows: runs of white space read as one
//   space and none at its ends, <br> is a line break, and so is the edge of a
//   paragraph or other block inside the cell; no-break spaces are spaces.
//   Every cell is text, as in a .csv list; a cell without text is empty.
// Tables inside a cell are part of its text; the page after the first table
// is not needed (done()).
class HtmlTable {
 public:
  // Only `columns` columns are kept; `max_text_bytes` bounds their texts.
  HtmlTable(std::uint32_t columns, std::uint64_t max_text_bytes);

  // `attributes` are name and value pairs, ended by a null name.
  void Start(std::string_view name, const char* const* attributes);
  void End(std::string_view name);
  void Text(std::string_view text);

  bool has_table() const { return seen_table_; }
  bool done() const { return done_ || failure.has_value(); }
  // The sheet, once the page has been read, keeping the columns `choice`
  // picks (none: all).
  Sheet TakeSheet(const ColumnChoice* choice = nullptr);

  // Set when the table is too large to read; nothing more is taken in.
  std::optional<Failure> failure;

 private:
  enum Group : std::uint8_t { kHead, kBody, kFoot };
  // A kept cell's text, or a row that holds cells right of the kept columns.
  struct Placed {
    Group group;
    std::uint32_t row;  // within its group
    std::uint32_t column;
    std::uint32_t text;  // into texts_; unused for a noted row
    bool noted;
  };

  void StartRow();
  void EndRow();
  void StartCell(const char* const* attributes);
  void EndCell();
  void ClearSpans();
  void InCell(std::string_view name, bool start);
  void SoftBreak();
  void HardBreak();
  void Fail(std::string reason);

  std::uint32_t columns_;
  std::uint64_t max_text_bytes_;
  std::uint64_t text_bytes_ = 0;

  bool seen_table_ = false;
  bool done_ = false;
  int nesting_ = 0;  // tables open: the first one, and those inside its cells
  Group group_ = kBody;
  std::array<std::uint32_t, 3> rows_{};  // by group
  std::uint64_t total_rows_ = 0;
  bool in_row_ = false;
  bool row_noted_ = false;
  std::uint64_t next_column_ = 0;
  // Rows left that a cell spanning rows still covers, by kept column.
  std::vector<std::uint32_t> covered_;

  bool in_cell_ = false;
  std::uint64_t cell_column_ = 0;
  std::string text_;
  bool cell_has_text_ = false;
  bool skip_space_ = true;  // at the start of the cell or of a line
  bool pending_space_ = false;
  bool pending_break_ = false;

  std::vector<Placed> placed_;
  TextPool texts_;
};

}  // namespace kestrin::sheets
