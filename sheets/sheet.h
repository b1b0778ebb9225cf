#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/input/input_limits.h"
#include "sheets/block_list.h"
#include "sheets/text_pool.h"

namespace kestrin::sheets {

inline constexpr std::uint32_t kMaxRows = kMaxSheetRows;
inline constexpr std::uint32_t kMaxColumns = kMaxSheetColumns;

enum class CellKind : std::uint8_t { kEmpty, kNumber, kText, kBoolean, kError, kBlank };

class Sheet;

// Which columns a sheet keeps below its first rows, chosen from those rows
// once they are read: a list whose header row may put its columns anywhere
// needs every cell of its first rows, but only a few columns of the rest.
struct ColumnChoice {
  std::uint32_t rows = 0;  // the first rows, kept whole
  // Given the sheet as read so far (those rows sorted, and perhaps a cell
  // or two below them), the columns the rows below them keep.
  std::function<std::vector<std::uint32_t>(const Sheet& first_rows)> choose;
};

// A rectangle of cells, such as a merged range: zero-based, both ends included.
struct CellRange {
  std::uint32_t first_row, first_column, last_row, last_column;
};

// One sheet's cells, as a reader found them. Rows and columns are zero-based.
class Sheet {
 public:
  // The index one past the last row that holds cells.
  std::uint32_t EndRow() const { return end_row_; }
  // The index one past the last column that holds a cell kept.
  std::uint32_t EndColumn() const { return end_column_; }
  CellKind KindOf(std::uint32_t row, std::uint32_t column) const;
  // True when the number cell is formatted as a date.
  bool IsDate(std::uint32_t row, std::uint32_t column) const;
  double ReadNumber(std::uint32_t row, std::uint32_t column) const;
  std::string_view ReadText(std::uint32_t row, std::uint32_t column) const;

  // Building, for the readers. Cells may come in any order; a later cell at
  // the same place replaces an earlier one.
  // Keeps only the columns `choice` picks below its first rows; null: every
  // column. The choice is used while the sheet is built, until Finish.
  void ChooseColumnsWith(const ColumnChoice* choice) { choice_ = choice; }
  // Whether a cell at that place is kept (a reader may pass over the rest).
  bool Keeps(std::uint32_t row, std::uint32_t column);
  void NoteRow(std::uint32_t row);  // a cell that is not kept still uses its row
  void AddNumber(std::uint32_t row, std::uint32_t column, double value, bool is_date);
  void AddText(std::uint32_t row, std::uint32_t column, std::string_view text);
  void AddSharedText(std::uint32_t row, std::uint32_t column, std::uint32_t index);
  void AddOther(std::uint32_t row, std::uint32_t column, CellKind kind);
  // Takes the workbook's shared strings, which AddSharedText indexes.
  void SetSharedTexts(TextPool shared);
  std::uint32_t shared_text_count() const { return static_cast<std::uint32_t>(shared_.size()); }
  // The bytes of the texts the sheet holds, its shared ones included.
  std::size_t text_bytes() const { return shared_.bytes() + texts_.bytes(); }
  // The cells AddSharedText kept, in the order they came (until the sheet is
  // sorted): visit(row, column, index) for each, until it returns false.
  template <typename Visit>
  void ForEachSharedText(const Visit& visit) const {
    for (std::size_t i = cells_.first_held(); i < cells_.size(); ++i) {
      const Cell& cell = cells_[i];
      if (cell.kind != CellKind::kText || (cell.flags & kShared) == 0) continue;
      if (!visit(cell.row, std::uint32_t{cell.column}, cell.value)) return;
    }
  }
  // For shared strings read after the cells (only those the cells use): each
  // cell's index into the whole table becomes rank(index), its index into
  // `strings`.
  template <typename Rank>
  void ResolveSharedTexts(TextPool strings, const Rank& rank) {
    for (std::size_t i = cells_.first_held(); i < cells_.size(); ++i) {
      Cell& cell = cells_[i];
      if (cell.kind == CellKind::kText && (cell.flags & kShared) != 0)
        cell.value = rank(cell.value);
    }
    shared_ = std::move(strings);
  }
  // Makes blank every cell that a merged range covers: a range shows its
  // first (top left) cell across it, and the others keep what they held
  // before the merge, which spreadsheet programs do not show. The cells stay
  // cells, for the end row.
  void BlankCovered(std::vector<CellRange> merged);
  void Finish();

  // For a reader of the finished sheet that goes down it row by row: the
  // rows above `row` are read no more, so the storage that only their cells
  // use (cells, numbers, texts, in blocks) is given back while the rows below
  // are taken. Their cells read as empty afterwards.
  void GiveUpRowsBefore(std::uint32_t row);

 private:
  // 12 bytes a cell: numbers are kept apart, so that a blank or a text cell
  // does not pay for a double.
  enum Flag : std::uint8_t { kDate = 1, kShared = 2 };
  struct Cell {
    std::uint32_t row;
    std::uint16_t column;  // below kMaxColumns
    CellKind kind;
    std::uint8_t flags;
    std::uint32_t value;  // index into numbers_, shared_ or texts_
  };
  const Cell* Find(std::uint32_t row, std::uint32_t column) const;
  void Add(const Cell& cell);
  void Sort();
  void NoteLastUses();

  BlockList<Cell> cells_;
  BlockList<double> numbers_;
  TextPool shared_;  // the workbook's shared strings
  TextPool texts_;   // the sheet's own
  std::uint32_t end_row_ = 0;
  std::uint32_t end_column_ = 0;
  bool sorted_ = true;
  const ColumnChoice* choice_ = nullptr;
  bool chosen_ = false;
  std::vector<bool> kept_;  // by column, once chosen
  // Where the last cell was found: rows are read in order, so the next cell
  // asked for is usually at or just after it.
  mutable std::size_t hint_ = 0;
  // Once rows are given up: for each block of numbers, texts and shared
  // texts, one more than the last block of cells that uses it (0: none), so
  // that a text used again far down is kept until its last use is taken.
  struct LastUses {
    std::vector<std::uint32_t> numbers, texts, shared;
  };
  std::optional<LastUses> last_uses_;
  std::uint32_t given_up_ = 0;  // the rows above it read as empty
  std::size_t given_back_ = 0;  // bytes freed since the allocator was last asked to return them
};

}  // namespace kestrin::sheets
