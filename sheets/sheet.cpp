#include "sheets/sheet.h"

#include <algorithm>
#include <utility>

namespace kestrin::sheets {
namespace {

bool Before(std::uint32_t row_a, std::uint32_t col_a, std::uint32_t row_b, std::uint32_t col_b) {
  return row_a < row_b || (row_a == row_b && col_a < col_b);
}

// Readers check columns against kMaxColumns, which fits in 16 bits.
std::uint16_t Column(std::uint32_t column) {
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
  for (Cell& cell : cells_) {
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
    std::stable_sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
      return Before(a.row, a.column, b.row, b.column);
    });
    sorted_ = true;
  }
}

const Sheet::Cell* Sheet::Find(std::uint32_t row, std::uint32_t column) const {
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
  auto it = std::upper_bound(cells_.begin(), cells_.end(), std::make_pair(row, column),
                             [](const std::pair<std::uint32_t, std::uint32_t>& key, const Cell& c) {
                               return Before(key.first, key.second, c.row, c.column);
                             });
  if (it == cells_.begin()) return nullptr;
  --it;
  if (it->row != row || it->column != column) return nullptr;
  hint_ = static_cast<std::size_t>(it - cells_.begin());
  return &*it;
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
  return cell != nullptr && cell->kind == CellKind::kNumber ? numbers_[cell->value] : 0.0;
}

std::string_view Sheet::ReadText(std::uint32_t row, std::uint32_t column) const {
  const Cell* cell = Find(row, column);
  if (cell == nullptr || cell->kind != CellKind::kText) return {};
  if ((cell->flags & kShared) == 0) return texts_[cell->value];
  return cell->value < shared_.size() ? shared_[cell->value] : std::string_view();
}

}  // namespace kestrin::sheets
