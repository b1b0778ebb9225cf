#include "sheets/sheet.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/system/free_memory.h"

namespace kestrin::sheets {
namespace {

bool Before(std::uint32_t row_a, std::uint32_t col_a, std::uint32_t row_b, std::uint32_t col_b) {
  return row_a < row_b || (row_a == row_b && col_a < col_b);
}

// Readers check columns against kMaxColumns, which fits in 16 bits.
std::uint16_t Column(std::uint32_t column) {
  // A column past the limit is stored as the last one, 16383, instead of wrapping round in 16
  // bits.
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(column, kMaxColumns - 1));
}

// How many ranges cover each column, as the rows go by: a Fenwick tree of
// the differences, so that a range is added or taken away in a few steps
// however wide it is, and hostile files of many ranges stay cheap.
class ColumnCover {
 public:
  void Add(std::uint32_t first, std::uint32_t last, std::int64_t delta) {
    Step(first, delta);
    Step(last + 1, -delta);
  }
  std::int64_t At(std::uint32_t column) const {
    std::int64_t sum = 0;
    for (std::size_t i = column + 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

 private:
  void Step(std::uint32_t column, std::int64_t delta) {
    for (std::size_t i = column + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  std::vector<std::int64_t> tree_ = std::vector<std::int64_t>(kMaxColumns + 1, 0);
};

}  // namespace

void Sheet::NoteRow(std::uint32_t row) { end_row_ = std::max(end_row_, row + 1); }

bool Sheet::Keeps(std::uint32_t row, std::uint32_t column) {
  if (choice_ == nullptr || row < choice_->rows) return true;
  if (!chosen_) {
    // Chosen once, from the cells of the first rows as they are.
    Sort();
    chosen_ = true;
    for (const std::uint32_t kept : choice_->choose(*this)) {
      if (kept >= kept_.size()) kept_.resize(kept + 1);
      kept_[kept] = true;
    }
  }
  return column < kept_.size() && kept_[column];
}

void Sheet::Add(const Cell& cell) {
  NoteRow(cell.row);
  end_column_ = std::max<std::uint32_t>(end_column_, cell.column + 1u);
  if (!cells_.empty()) {
    const Cell& last = cells_.back();
    if (!Before(last.row, last.column, cell.row, cell.column)) sorted_ = false;
  }
  cells_.push_back(cell);
}

void Sheet::AddNumber(std::uint32_t row, std::uint32_t column, double value, bool is_date) {
  if (!Keeps(row, column)) return NoteRow(row);
  Add(Cell{row, Column(column), CellKind::kNumber, static_cast<std::uint8_t>(is_date ? kDate : 0),
           static_cast<std::uint32_t>(numbers_.size())});
  numbers_.push_back(value);
}

void Sheet::AddText(std::uint32_t row, std::uint32_t column, std::string_view text) {
  if (!Keeps(row, column)) return NoteRow(row);
  Add(Cell{row, Column(column), CellKind::kText, 0, texts_.Add(text)});
}

void Sheet::AddSharedText(std::uint32_t row, std::uint32_t column, std::uint32_t index) {
  // The caller checked the index against shared_text_count(), or resolves
  // it later (ResolveSharedTexts).
  if (!Keeps(row, column)) return NoteRow(row);
  Add(Cell{row, Column(column), CellKind::kText, kShared, index});
}

void Sheet::AddOther(std::uint32_t row, std::uint32_t column, CellKind kind) {
  if (!Keeps(row, column)) return NoteRow(row);
  Add(Cell{row, Column(column), kind, 0, 0});
}

void Sheet::SetSharedTexts(TextPool shared) { shared_ = std::move(shared); }

void Sheet::BlankCovered(std::vector<CellRange> ranges) {
  if (ranges.empty() || cells_.empty()) return;
  Finish();
  // Each range in its own order, within the sheet's columns.
  std::erase_if(ranges, [](const CellRange& r) {
    return std::min(r.first_column, r.last_column) >= kMaxColumns;
  });
  for (CellRange& r : ranges) {
    if (r.first_row > r.last_row) std::swap(r.first_row, r.last_row);
    if (r.first_column > r.last_column) std::swap(r.first_column, r.last_column);
    r.last_column = std::min(r.last_column, kMaxColumns - 1);
  }
  const auto by_first_cell = [](const CellRange& a, const CellRange& b) {
    return Before(a.first_row, a.first_column, b.first_row, b.first_column);
  };
  std::sort(ranges.begin(), ranges.end(), by_first_cell);
  std::vector<std::uint32_t> by_last_row(ranges.size());
  for (std::uint32_t i = 0; i < by_last_row.size(); ++i) by_last_row[i] = i;
  std::sort(by_last_row.begin(), by_last_row.end(), [&ranges](std::uint32_t a, std::uint32_t b) {
    return ranges[a].last_row < ranges[b].last_row;
  });

  // The rows go by in order; a range counts from its first row to its last.
  ColumnCover cover;
  std::size_t started = 0, ended = 0;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    Cell& cell = cells_[i];
    for (; started < ranges.size() && ranges[started].first_row <= cell.row; ++started) {
      cover.Add(ranges[started].first_column, ranges[started].last_column, 1);
    }
    for (; ended < by_last_row.size() && ranges[by_last_row[ended]].last_row < cell.row; ++ended) {
      const CellRange& range = ranges[by_last_row[ended]];
      cover.Add(range.first_column, range.last_column, -1);
    }
    std::int64_t covering = cover.At(cell.column);
    if (covering == 0) continue;
    // A range's own first cell is the one it shows.
    const CellRange here{cell.row, cell.column, cell.row, cell.column};
    const auto [first, last] = std::equal_range(ranges.begin(), ranges.end(), here, by_first_cell);
    covering -= last - first;
    if (covering > 0) {
      cell.kind = CellKind::kBlank;
      cell.flags = 0;
    }
  }
}

void Sheet::Finish() {
  Sort();
  choice_ = nullptr;  // the sheet is complete: nothing more is chosen
}

void Sheet::Sort() {
  if (!sorted_) {
    // Stable, so that of two cells at one place the later one is found last.
    std::vector<Cell> cells = cells_.ToVector();
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
      return Before(a.row, a.column, b.row, b.column);
    });
    cells_.Assign(cells);
    sorted_ = true;
  }
}

const Sheet::Cell* Sheet::Find(std::uint32_t row, std::uint32_t column) const {
  if (row < given_up_) return nullptr;
  const std::size_t held = cells_.first_held();
  if (hint_ < held) hint_ = held;
  for (std::size_t i = hint_; i < cells_.size() && i < hint_ + 3; ++i) {
    const Cell& cell = cells_[i];
    if (Before(row, column, cell.row, cell.column)) {
      // Past the place after a cell before it: there is no cell there, as a
      // column a row leaves empty is read row after row.
      if (i > hint_) return nullptr;
      break;
    }
    // Of two cells at one place the later wins, so look one further.
    if (cell.row == row && cell.column == column &&
        (i + 1 == cells_.size() || cells_[i + 1].row != row || cells_[i + 1].column != column)) {
      hint_ = i;
      return &cell;
    }
  }
  // The last cell not after (row, column): the later of duplicates.
  std::size_t low = held, high = cells_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const Cell& cell = cells_[middle];
    if (Before(row, column, cell.row, cell.column)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (low == held) return nullptr;
  const Cell& cell = cells_[low - 1];
  if (cell.row != row || cell.column != column) return nullptr;
  hint_ = low - 1;
  return &cell;
}

void Sheet::NoteLastUses() {
  // A shared text used again far below where the texts of its block are
  // first used would hold that whole block until then: such a cell is given
  // a copy of its own, which goes with the rows around it. The copies are
  // held to half the shared texts' bytes, so that a text used on every row
  // is not copied a million times.
  constexpr std::uint32_t kNone = UINT32_MAX;
  constexpr std::size_t kSlackBlocks = 1;
  std::size_t copy_budget = shared_.bytes() / 2;
  std::vector<std::uint32_t> first_use(shared_.block_count(), kNone);
  LastUses uses;
  uses.numbers.assign(numbers_.block_count(), 0);
  uses.shared.assign(shared_.block_count(), 0);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    Cell& cell = cells_[i];
    const auto block = static_cast<std::uint32_t>(cells_.BlockOf(i));
    if (cell.kind == CellKind::kNumber) {
      uses.numbers[numbers_.BlockOf(cell.value)] = block + 1;
      continue;
    }
    if (cell.kind != CellKind::kText) continue;
    if ((cell.flags & kShared) != 0 && cell.value < shared_.size()) {
      const std::size_t shared_block = shared_.BlockOf(cell.value);
      std::uint32_t& first = first_use[shared_block];
      if (first == kNone) first = block;
      const std::string_view text = shared_[cell.value];
      if (block <= first + kSlackBlocks || text.size() > copy_budget) {
        uses.shared[shared_block] = block + 1;
        continue;
      }
      copy_budget -= text.size();
      cell.value = texts_.Add(text);
      cell.flags = static_cast<std::uint8_t>(cell.flags & ~kShared);
    }
    if ((cell.flags & kShared) != 0) continue;  // past the table: reads as empty
    const std::size_t text_block = texts_.BlockOf(cell.value);
    if (text_block >= uses.texts.size()) uses.texts.resize(text_block + 1, 0);
    uses.texts[text_block] = block + 1;
  }
  last_uses_ = std::move(uses);
}

void Sheet::GiveUpRowsBefore(std::uint32_t row) {
  Finish();
  given_up_ = std::max(given_up_, row);
  if (!last_uses_) NoteLastUses();
  constexpr std::size_t kBlock = BlockList<Cell>::kBlock;
  // Whole blocks of cells above the row; the last cell of a block tells.
  std::size_t first_kept = cells_.first_held();
  while (first_kept < cells_.size()) {
    const std::size_t block_end = std::min(first_kept + kBlock, cells_.size());
    if (cells_[block_end - 1].row >= row) break;
    first_kept = block_end;
  }
  if (first_kept == cells_.first_held()) return;
  given_back_ += cells_.ReleaseBefore(first_kept);
  // The blocks of cells taken, the last perhaps in part.
  const std::size_t taken = (first_kept + kBlock - 1) / kBlock;
  const auto release = [taken](const std::vector<std::uint32_t>& last_uses, auto& values) {
    std::size_t bytes = 0;
    for (std::size_t block = 0; block < last_uses.size(); ++block) {
      if (last_uses[block] <= taken) bytes += values.ReleaseBlock(block);
    }
    return bytes;
  };
  given_back_ += release(last_uses_->numbers, numbers_);
  given_back_ += release(last_uses_->texts, texts_);
  given_back_ += release(last_uses_->shared, shared_);
  // The allocator may keep the blocks in the middle of its heap, which the
  // rows being taken do not fill: their room is reserved apart, up front.
  constexpr std::size_t kGiveBackEvery = std::size_t{8} << 20;
  if (given_back_ >= kGiveBackEvery) {
    GiveBackFreeMemory();
    given_back_ = 0;
  }
}

CellKind Sheet::KindOf(std::uint32_t row, std::uint32_t column) const {
  const Cell* cell = Find(row, column);
  return cell != nullptr ? cell->kind : CellKind::kEmpty;
}

bool Sheet::IsDate(std::uint32_t row, std::uint32_t column) const {
  const Cell* cell = Find(row, column);
  return cell != nullptr && cell->kind == CellKind::kNumber && (cell->flags & kDate) != 0;
}

double Sheet::ReadNumber(std::uint32_t row, std::uint32_t column) const {
  const Cell* cell = Find(row, column);
  // A missing or non-numeric cell gives 0.0, the same as a real zero; KindOf tells them apart.
  return cell != nullptr && cell->kind == CellKind::kNumber ? numbers_[cell->value] : 0.0;
}

std::string_view Sheet::ReadText(std::uint32_t row, std::uint32_t column) const {
  const Cell* cell = Find(row, column);
  if (cell == nullptr || cell->kind != CellKind::kText) return {};
  if ((cell->flags & kShared) == 0) return texts_[cell->value];
  return cell->value < shared_.size() ? shared_[cell->value] : std::string_view();
}

}  // namespace kestrin::sheets
