#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/failure.h"

namespace kestrin::sheets {

// A text cell of a row that a reader hands on as it reads.
struct RowCell {
  std::uint32_t column;  // from 0
  std::string_view text;
};

// One row of a sheet as a reader streams it, instead of holding the sheet:
// its kept cells that hold text, in column order. The views are valid only
// during the call that passes the row.
struct SheetRow {
  std::uint32_t index = 0;  // from 0
  std::span<const RowCell> cells;

  // The text in `column`; empty when the row holds none there.
  std::string_view TextAt(std::uint32_t column) const {
    const auto at = std::lower_bound(
        cells.begin(), cells.end(), column,
        [](const RowCell& cell, std::uint32_t wanted) { return cell.column < wanted; });
    return at != cells.end() && at->column == column ? at->text : std::string_view();
  }
};

// Where a reader that streams a sheet puts its rows, one at a time and in
// order. Which columns a row keeps is LoadOptions::column_choice's: the
// reader holds the sheet's first rows whole until it has asked the choice,
// then passes them on (whole) and every later row (in the chosen columns).
class RowSink {
 public:
  virtual ~RowSink() = default;
  // A row that holds a kept cell; rows holding none are not passed. A
  // failure stops the reading with it.
  virtual std::optional<Failure> Row(const SheetRow& row) = 0;
  // The reading starts again from the sheet's first row: the rows passed so
  // far count for nothing. (A .csv found not to be UTF-8 far into it is
  // read again as Windows-1252.)
  virtual void Restart() = 0;
};

}  // namespace kestrin::sheets
