#include "sheets/html/html_table.h"

#include <algorithm>
#include <array>
#include <limits>

#include "common/text/text.h"
#include "sheets/cell_limit.h"

namespace kestrin::sheets {
namespace {

// Browsers cap spans so; a larger one is read as this.
constexpr std::uint32_t kMaxColumnSpan = 1000;
constexpr std::uint32_t kMaxRowSpan = 65534;
// A row span of 0 covers the rest of its group of rows.
constexpr std::uint32_t kRestOfGroup = std::numeric_limits<std::uint32_t>::max();

// Elements that start a line of their own inside a cell.
constexpr std::array<std::string_view, 22> kBlocks = {
    "p",  "div", "li", "ul", "ol", "dl",  "dt",         "dd",      "h1",     "h2",      "h3",
    "h4", "h5",  "h6", "tr", "hr", "pre", "blockquote", "address", "center", "section", "table"};

bool IsBlock(std::string_view name) {
  return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
}

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

const char* Attribute(const char* const* attributes, std::string_view name) {
  if (attributes == nullptr) return nullptr;
  for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
    if (name == a[0]) return a[1] != nullptr ? a[1] : "";
  }
  return nullptr;
}

// A span as browsers read it: leading white space, then digits; anything
// after them is ignored. `fallback` when there are none.
std::uint32_t ParseSpan(const char* text, std::uint32_t fallback, std::uint32_t most) {
  if (text == nullptr) return fallback;
  while (IsHtmlSpace(*text)) ++text;
  if (*text == '+') ++text;
  if (*text < '0' || *text > '9') return fallback;
  std::uint64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(*text - '0'), most);
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

HtmlTable::HtmlTable(std::uint32_t columns, std::uint64_t max_text_bytes)
    : columns_(columns), max_text_bytes_(max_text_bytes), covered_(columns, 0) {}

void HtmlTable::Start(std::string_view name, const char* const* attributes) {
  if (done()) return;
  if (name == "table") {
    if (nesting_ == 0) {
      seen_table_ = true;
      nesting_ = 1;
      return;
    }
    ++nesting_;
  }
  if (nesting_ == 0) return;
  if (nesting_ == 1) {
    if (name == "thead" || name == "tbody" || name == "tfoot") {
      EndRow();
      ClearSpans();
      group_ = name == "thead" ? kHead : name == "tfoot" ? kFoot : kBody;
    } else if (name == "tr") {
      EndRow();
      StartRow();
    } else if (name == "td" || name == "th") {
      EndCell();
      if (!in_row_) StartRow();  // a cell outside any row starts one
      StartCell(attributes);
    } else if (in_cell_) {
      InCell(name, true);
    }
    return;
  }
  if (in_cell_) InCell(name, true);
}

void HtmlTable::End(std::string_view name) {
  if (done() || nesting_ == 0) return;
  if (name == "table") {
    if (--nesting_ == 0) {
      EndRow();
      done_ = true;
      return;
    }
  }
  if (nesting_ == 1) {
    if (name == "td" || name == "th") {
      EndCell();
    } else if (name == "tr") {
      EndRow();
    } else if (name == "thead" || name == "tbody" || name == "tfoot") {
      EndRow();
      ClearSpans();
      group_ = kBody;
    } else if (in_cell_) {
      InCell(name, false);
    }
    return;
  }
  if (in_cell_) InCell(name, false);
}

// Text inside a cell as a browser lays it out; elsewhere it is not shown in
// any cell.
void HtmlTable::Text(std::string_view text) {
  if (done() || !in_cell_) return;
  const bool kept = cell_column_ < columns_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsHtmlSpace(c)) {
      if (!skip_space_) pending_space_ = true;
      continue;
    }
    cell_has_text_ = true;
    // Only whether it holds text matters, or, past what a cell holds, that
    // it is too long.
    if (!kept || text_.size() > kMaxCellBytes) continue;
    if (pending_break_) {
      text_ += '\n';
    } else if (pending_space_) {
      text_ += ' ';
    }
    pending_break_ = pending_space_ = skip_space_ = false;
    // A no-break space (U+00A0) is a space that white space does not fold.
    if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
      text_ += ' ';
      ++i;
    } else {
      text_ += c;
    }
  }
  if (text_bytes_ + text_.size() > max_text_bytes_) {
    Fail("the page is too large (its table's texts pass " + ByteSize(max_text_bytes_) + ")");
  }
}

void HtmlTable::InCell(std::string_view name, bool start) {
  if (name == "br") {
    if (start) HardBreak();
  } else if (IsBlock(name)) {
    SoftBreak();
  } else if (nesting_ > 1 && (name == "td" || name == "th") && !start) {
    if (!skip_space_) pending_space_ = true;  // cells of a table inside a cell
  }
}

// A line break a block's edge makes: one, and only between two texts.
void HtmlTable::SoftBreak() {
  if (!text_.empty() && text_.back() != '\n') pending_break_ = true;
  pending_space_ = false;
  skip_space_ = true;
}

void HtmlTable::HardBreak() {
  if (cell_column_ < columns_ && text_.size() <= kMaxCellBytes) text_ += '\n';
  cell_has_text_ = true;
  pending_break_ = pending_space_ = false;
  skip_space_ = true;
}

void HtmlTable::StartRow() {
  in_row_ = true;
  row_noted_ = false;
  next_column_ = 0;
  if (++total_rows_ > kMaxRows) {
    Fail("the table has more than " + GroupedCount(kMaxRows) + " rows");
  }
}

void HtmlTable::EndRow() {
  EndCell();
  if (!in_row_) return;
  in_row_ = false;
  ++rows_[group_];
  for (std::uint32_t& rows : covered_) {
    if (rows != 0 && rows != kRestOfGroup) --rows;
  }
}

void HtmlTable::ClearSpans() { std::fill(covered_.begin(), covered_.end(), 0); }

void HtmlTable::StartCell(const char* const* attributes) {
  // A place a cell of an earlier row still covers is passed over.
  while (next_column_ < covered_.size() && covered_[next_column_] != 0) ++next_column_;
  const std::uint32_t column_span =
      std::max<std::uint32_t>(ParseSpan(Attribute(attributes, "colspan"), 1, kMaxColumnSpan), 1);
  std::uint32_t row_span = ParseSpan(Attribute(attributes, "rowspan"), 1, kMaxRowSpan);
  if (row_span == 0) row_span = kRestOfGroup;
  cell_column_ = next_column_;
  for (std::uint64_t c = cell_column_; c < cell_column_ + column_span && c < covered_.size(); ++c) {
    covered_[c] = std::max(covered_[c], row_span);
  }
  next_column_ = std::min<std::uint64_t>(cell_column_ + column_span, kMaxColumns);
  in_cell_ = true;
  text_.clear();
  cell_has_text_ = false;
  skip_space_ = true;
  pending_space_ = pending_break_ = false;
}

void HtmlTable::EndCell() {
  if (!in_cell_) return;
  in_cell_ = false;
  if (!cell_has_text_) return;
  const std::uint32_t row = rows_[group_];
  if (cell_column_ >= columns_) {
    if (!row_noted_) placed_.push_back({group_, row, 0, 0, true});
    row_noted_ = true;
    return;
  }
  const std::string_view text = Trim(text_);
  if (text.empty()) return;  // only no-break spaces or line breaks
  if (!FitsInCell(text)) {
    failure = CellTooLong("a cell in row " + GroupedCount(total_rows_) + " of the table");
    return;
  }
  text_bytes_ += text.size();
  placed_.push_back(
      {group_, row, static_cast<std::uint32_t>(cell_column_), texts_.Add(text), false});
}

void HtmlTable::Fail(std::string reason) {
  if (!failure) failure = Failure{std::move(reason)};
}

Sheet HtmlTable::TakeSheet(const ColumnChoice* choice) {
  EndRow();
  const std::array<std::uint32_t, 3> first_row = {0, rows_[kHead], rows_[kHead] + rows_[kBody]};
  Sheet sheet;
  sheet.ChooseColumnsWith(choice);
  sheet.SetSharedTexts(std::move(texts_));
  for (const Placed& cell : placed_) {
    const std::uint32_t row = first_row[cell.group] + cell.row;
    if (cell.noted) {
      sheet.NoteRow(row);
    } else {
      sheet.AddSharedText(row, cell.column, cell.text);
    }
  }
  sheet.Finish();
  return sheet;
}

}  // namespace kestrin::sheets
