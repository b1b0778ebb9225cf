#include "sheets/ods/ods_content_handler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/text/text.h"
#include "sheets/cell_limit.h"
#include "sheets/ods/ods_values.h"

namespace kestrin::sheets {
namespace {

// Beyond this many cells of the kept columns a sheet is refused: a row of
// thousands of cells repeated a million times is a bomb, not a payee list.
constexpr std::uint64_t kMaxLaidOutCells = std::uint64_t{1} << 24;

std::string_view LocalName(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool EqualsNoCase(std::string_view text, std::string_view upper) {
  return text.size() == upper.size() &&
         std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

// "of:=TRUE()", "=FALSE()": a formula that is a boolean constant, whatever
// its namespace prefix.
bool IsBooleanFormula(std::string_view formula) {
  const std::size_t equals = formula.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view body = formula.substr(equals + 1);
  return EqualsNoCase(body, "TRUE()") || EqualsNoCase(body, "FALSE()") ||
         EqualsNoCase(body, "TRUE") || EqualsNoCase(body, "FALSE");
}

// The words a boolean is shown as, in English.
bool IsBooleanWord(std::string_view text) {
  return EqualsNoCase(text, "TRUE") || EqualsNoCase(text, "FALSE");
}

}  // namespace

OdsContentHandler::CellAttributes OdsContentHandler::ReadCellAttributes(const char** attributes) {
  CellAttributes cell;
  for (const char** a = attributes; *a != nullptr; a += 2) {
    const std::string_view local = LocalName(a[0]);
    if (local == "value-type") {
      (std::string_view(a[0]).starts_with("calcext:") ? cell.calc_type : cell.office_type) = a[1];
    } else if (local == "value") {
      cell.value = a[1];
    } else if (local == "date-value") {
      cell.date_value = a[1];
    } else if (local == "time-value") {
      cell.time_value = a[1];
    } else if (local == "string-value") {
      cell.string_value = a[1];
    } else if (local == "formula") {
      cell.formula = a[1];
    } else if (local == "number-columns-repeated") {
      cell.repeat = ParseRepeat(a[1]);
    }
  }
  return cell;
}

OdsContentHandler::OdsContentHandler(std::uint32_t columns, std::uint64_t max_text_bytes)
    : columns_(columns), max_text_bytes_(max_text_bytes) {}

void OdsContentHandler::Start(std::string_view name, const char** attributes) {
  ++depth_;
  if (failure) return;
  if (cell_depth_ != 0) {
    StartInCell(name, attributes);
    return;
  }
  if (table_depth_ == 0) {
    if (name == "table" && !table_seen_) {
      table_seen_ = true;
      table_depth_ = depth_;
    }
    return;
  }
  if (name == "table-row") {
    StartRow(attributes);
  } else if (in_row_ && (name == "table-cell" || name == "covered-table-cell")) {
    StartCell(attributes, name == "covered-table-cell");
  }
}

void OdsContentHandler::End(std::string_view name) {
  const int depth = depth_--;
  if (failure) return;
  if (cell_depth_ != 0) {
    if (depth == skip_depth_) {
      skip_depth_ = 0;
    } else if (depth == paragraph_depth_) {
      paragraph_depth_ = 0;
    } else if (depth == cell_depth_) {
      EndCell();
    }
    return;
  }
  if (depth == table_depth_) {
    table_depth_ = 0;
  } else if (in_row_ && name == "table-row") {
    EndRow();
  }
}

void OdsContentHandler::Text(std::string_view text) {
  if (paragraph_depth_ == 0 || skip_depth_ != 0 || failure) return;
  // Runs of white space in a paragraph read as one space, and none at its
  // start or end; spaces that count are written as <text:s/>.
  for (std::size_t i = 0; i < text.size();) {
    if (IsXmlSpace(text[i])) {
      if (paragraph_has_text_) pending_space_ = true;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsXmlSpace(text[end])) ++end;
    Append(text.substr(i, end - i));
    i = end;
  }
}

void OdsContentHandler::StartRow(const char** attributes) {
  in_row_ = true;
  row_repeat_ = 1;
  for (const char** a = attributes; *a != nullptr; a += 2) {
    if (LocalName(a[0]) == "number-rows-repeated") row_repeat_ = ParseRepeat(a[1]);
  }
  row_begin_ = cells_.size();
  row_noted_ = false;
  column_ = 0;
}

void OdsContentHandler::EndRow() {
  in_row_ = false;
  const std::uint64_t first = row_;
  row_ += row_repeat_;
  if (cells_.size() == row_begin_ && !row_noted_) return;  // an empty row is no row
  // Rows past Excel's last are read as LibreOffice's largest sheets hold
  // them; past those, none is dropped in silence.
  if (row_ > kMaxOdsRows) {
    Fail("the sheet has more than " + GroupedCount(kMaxOdsRows) + " rows");
    return;
  }
  const std::uint32_t count = row_repeat_;
  laid_out_cells_ += static_cast<std::uint64_t>(cells_.size() - row_begin_) * count;
  if (laid_out_cells_ > kMaxLaidOutCells) {
    Fail("the workbook is too large (its repeated cells stand for more than " +
         GroupedCount(kMaxLaidOutCells) + " cells)");
    return;
  }
  runs_.push_back(
      {static_cast<std::uint32_t>(first), count, row_begin_, cells_.size(), row_noted_});
}

void OdsContentHandler::StartCell(const char** attributes, bool covered) {
  cell_depth_ = depth_;
  value_ = Value::kNone;
  number_ = 0;
  has_string_value_ = false;
  shown_may_be_boolean_ = false;
  paragraphs_ = 0;
  paragraph_depth_ = 0;
  skip_depth_ = 0;
  text_.clear();
  const CellAttributes cell = ReadCellAttributes(attributes);
  column_repeat_ = cell.repeat;
  // A cell hidden under a merged cell keeps what it held before the merge;
  // Excel and LibreOffice show it empty, as an empty cell is no cell here.
  covered_ = covered;
  if (covered) return;
  if (cell.string_value != nullptr) {
    has_string_value_ = true;
    text_ = cell.string_value;
  }
  value_ = ValueOf(cell);
}

// The cell's value by its type; a value that cannot be read makes an error
// cell, as in other workbooks.
OdsContentHandler::Value OdsContentHandler::ValueOf(const CellAttributes& cell) {
  // LibreOffice's own type tells a boolean that a formula's float result does
  // not (office:value-type="float", calcext:value-type="boolean").
  const std::string_view type =
      cell.calc_type != nullptr && std::string_view(cell.calc_type) == "boolean" ? "boolean"
      : cell.office_type != nullptr                                              ? cell.office_type
                                                                                 : "void";
  if (type == "float" || type == "percentage" || type == "currency") {
    if (cell.value == nullptr || !ParseNumber(cell.value, &number_)) return Value::kOther;
    if (cell.formula != nullptr && (number_ == 0 || number_ == 1)) {
      // LibreOffice and Google Sheets save TRUE and FALSE as formulas whose
      // result is the float 1 or 0; the formula or the text shown tells.
      if (IsBooleanFormula(cell.formula)) return Value::kBoolean;
      shown_may_be_boolean_ = true;
    }
    return Value::kNumber;
  }
  if (type == "date") {
    if (cell.date_value == nullptr || !ParseDateValue(cell.date_value, &number_)) {
      return Value::kOther;
    }
    return Value::kDate;
  }
  if (type == "time") {
    if (cell.time_value == nullptr || !ParseTimeValue(cell.time_value, &number_)) {
      return Value::kOther;
    }
    return Value::kTime;
  }
  if (type == "boolean") return Value::kBoolean;
  if (type == "string") return Value::kString;
  return type == "void" ? Value::kNone : Value::kOther;
}

void OdsContentHandler::StartInCell(std::string_view name, const char** attributes) {
  if (skip_depth_ != 0 || covered_) return;
  if (name == "annotation") {
    skip_depth_ = depth_;
    return;
  }
  // Only string cells and cells without a type keep their paragraphs, and a
  // formula's 1 or 0, whose shown TRUE or FALSE says it is a boolean.
  const bool wants_text =
      ((value_ == Value::kString || value_ == Value::kNone) && !has_string_value_) ||
      shown_may_be_boolean_;
  if (!wants_text) return;
  if (paragraph_depth_ == 0) {
    if (name == "p" && depth_ == cell_depth_ + 1) {
      pending_space_ = false;  // a paragraph's trailing space is dropped
      if (paragraphs_++ > 0) Append("\n");
      paragraph_depth_ = depth_;
      paragraph_has_text_ = false;
    }
    return;
  }
  if (name == "s") {
    std::uint64_t count = 1;
    for (const char** a = attributes; *a != nullptr; a += 2) {
      if (LocalName(a[0]) != "c") continue;
      const auto parsed = std::from_chars(a[1], a[1] + std::strlen(a[1]), count);
      if (parsed.ec == std::errc::result_out_of_range) {
        count = max_text_bytes_ + 1;
      } else if (parsed.ec != std::errc() || count == 0) {
        count = 1;
      }
    }
    Append("");
    // The spaces count as they are written out: against the cell, whose
    // bound they cannot pass, and against the texts.
    AppendSpacesToCell(text_, count);
    if (text_bytes_ + text_.size() > max_text_bytes_) {
      Fail("the workbook is too large (its texts pass " + ByteSize(max_text_bytes_) + ")");
    }
  } else if (name == "tab") {
    Append("\t");
  } else if (name == "line-break") {
    Append("\n");
  }
}

void OdsContentHandler::Append(std::string_view literal) {
  if (pending_space_) {
    text_ += ' ';
    pending_space_ = false;
  }
  AppendToCell(text_, literal);
  paragraph_has_text_ = true;
  if (text_bytes_ + text_.size() > max_text_bytes_) {
    Fail("the workbook is too large (its texts pass " + ByteSize(max_text_bytes_) + ")");
  }
}

void OdsContentHandler::EndCell() {
  cell_depth_ = 0;
  const std::uint64_t first = column_;
  column_ += column_repeat_;
  Cell cell{0, CellKind::kEmpty, false, number_, 0};
  switch (value_) {
    case Value::kNumber:
      cell.kind =
          shown_may_be_boolean_ && IsBooleanWord(text_) ? CellKind::kBoolean : CellKind::kNumber;
      break;
    case Value::kDate:
    case Value::kTime:
      // A time reads as the day of its serial, as it does in an .xlsx.
      cell.kind = CellKind::kNumber;
      cell.is_date = true;
      break;
    case Value::kBoolean:
      cell.kind = CellKind::kBoolean;
      break;
    case Value::kOther:
      cell.kind = CellKind::kError;
      break;
    case Value::kString:
    case Value::kNone:
      if (value_ == Value::kNone && paragraphs_ == 0 && !has_string_value_)
        return;  // no content: no cell
      cell.kind = CellKind::kText;
      if (first >= columns_) break;  // not kept: its text need not be either
      text_bytes_ += text_.size();
      if (!FitsInCell(text_)) {
        failure =
            CellTooLong(static_cast<std::uint32_t>(std::min<std::uint64_t>(row_, kMaxOdsRows)),
                        static_cast<std::uint32_t>(first));
        return;
      }
      if (texts_.size() >= 0xFFFFFFFEu) {
        Fail("the workbook has more than " + GroupedCount(0xFFFFFFFDu) + " texts");
        return;
      }
      cell.text = static_cast<std::uint32_t>(texts_.Add(text_));
      break;
  }
  if (first + column_repeat_ > columns_) row_noted_ = true;
  for (std::uint64_t c = first; c < first + column_repeat_ && c < columns_; ++c) {
    cell.column = static_cast<std::uint32_t>(c);
    cells_.push_back(cell);
  }
}

bool OdsContentHandler::Fail(std::string reason) {
  if (!failure) failure = Failure{std::move(reason)};
  return false;
}

Sheet OdsContentHandler::TakeSheet(const ColumnChoice* choice) {
  Sheet sheet;
  sheet.ChooseColumnsWith(choice);
  sheet.SetSharedTexts(std::move(texts_));
  for (const RowRun& run : runs_) {
    for (std::uint32_t r = run.first; r < run.first + run.count; ++r) {
      for (std::size_t i = run.begin; i < run.end; ++i) {
        const Cell& cell = cells_[i];
        switch (cell.kind) {
          case CellKind::kNumber:
            sheet.AddNumber(r, cell.column, cell.number, cell.is_date);
            break;
          case CellKind::kText:
            sheet.AddSharedText(r, cell.column, cell.text);
            break;
          default:
            sheet.AddOther(r, cell.column, cell.kind);
        }
      }
    }
    if (run.noted) sheet.NoteRow(run.first + run.count - 1);
  }
  sheet.Finish();
  return sheet;
}

}  // namespace kestrin::sheets
