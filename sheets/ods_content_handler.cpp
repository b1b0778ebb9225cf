/*
 * Turns the XML events of an .ods content part into the cells of its first table, and those into a
 * Sheet. Start and End keep a running element depth and compare it with the depths remembered for
 * the open table, cell, paragraph and annotation, which decide what an event means. Cells gather
 * in one flat list, each kept row becomes a run over a slice of it, and TakeSheet lays the runs
 * out once parsing is over. After the first failure, later events change nothing but the depth.
 */
#include "sheets/ods_content_handler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "sheets/date_system.h"

namespace kestrin::sheets {
namespace {

// Beyond this many cells of the kept columns a sheet is refused: a row of
// thousands of cells repeated a million times is a bomb, not a payee list.
constexpr std::uint64_t kMaxLaidOutCells = std::uint64_t{1} << 24;

// Attribute names arrive with their prefix: "office:value-type" gives "value-type", and a name
// without a colon comes back whole. The view points into the caller's string.
std::string_view LocalName(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

// A repeat count: at least 1; a count past the sheet's size is no larger than
// the sheet.
std::uint32_t ParseRepeat(const char* text) {
  std::uint64_t value = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error == std::errc::result_out_of_range) return kMaxRows;
  // Empty, zero, signed or partly numeric text such as "3x" counts as 1, so the row or cell still
  // takes its place.
  if (error != std::errc() || stop != end || value == 0) return 1;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, kMaxRows));
}

bool ParseNumber(const char* text, double* value) {
  const char* end = text + std::strlen(text);
  while (text < end && *text == ' ') ++text;
  // std::from_chars accepts no leading plus sign.
  if (text < end && *text == '+') ++text;
  const auto [stop, error] = std::from_chars(text, end, *value);
  // Text left over after the number fails the parse, and so do the "inf" and "nan" that from_chars
  // reads.
  return error == std::errc() && stop == end && std::isfinite(*value);
}

// Reads `digits` decimal digits at `*p`.
bool ReadDigits(const char*& p, int digits, int* value) {
  *value = 0;
  for (int i = 0; i < digits; ++i, ++p) {
    // Also stops at the terminating null, so a short text is never read past its end.
    if (*p < '0' || *p > '9') return false;
    *value = *value * 10 + (*p - '0');
  }
  return true;
}

// "2024-03-05" or "2024-03-05T18:30:00[.fff]": the serial of that day and time.
bool ParseDateValue(const char* text, double* serial) {
  const char* p = text;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(p, 4, &year) || *p++ != '-' || !ReadDigits(p, 2, &month) || *p++ != '-' ||
      !ReadDigits(p, 2, &day)) {
    return false;
  }
  double fraction = 0;
  if (*p == 'T') {
    ++p;
    if (!ReadDigits(p, 2, &hour) || *p++ != ':' || !ReadDigits(p, 2, &minute) || *p++ != ':' ||
        !ReadDigits(p, 2, &second)) {
      return false;
    }
    if (*p == '.') {
      double scale = 0.1;
      // ".25" gives 2 * 0.1 + 5 * 0.01 = 0.25 seconds.
      for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10) fraction += (*p - '0') * scale;
    }
  }
  // Second 60 is let through for leap seconds.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60) {
    return false;
  }
  *serial = SerialFromDate(year, month, day,
                           (hour * 3600 + minute * 60 + second + fraction) / 86400, false);
  return true;
}

// An ISO 8601 duration such as "PT18H30M00S" or "-P1DT2H": in days.
bool ParseTimeValue(const char* text, double* days) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (*p++ != 'P') return false;
  double total = 0;
  bool in_time = false;
  bool any = false;
  while (*p != 0) {
    // Says whether the units that follow are times; D is taken only before it, and H, M and S only
    // after it.
    if (*p == 'T' && !in_time) {
      in_time = true;
      ++p;
      continue;
    }
    const char* end = p;
    while ((*end >= '0' && *end <= '9') || *end == '.') ++end;
    double amount = 0;
    const auto [stop, error] = std::from_chars(p, end, amount);
    // Refuses a unit without an amount and an amount with two points, such as "1.5.2".
    if (error != std::errc() || stop != end || end == p) return false;
    switch (*end) {
      case 'D':
        if (in_time) return false;
        total += amount;
        break;
      case 'H':
        if (!in_time) return false;
        total += amount / 24;
        break;
      case 'M':
        if (!in_time) return false;  // months have no fixed length
        total += amount / 1440;
        break;
      case 'S':
        if (!in_time) return false;
        total += amount / 86400;
        break;
      default:
        return false;
    }
    any = true;
    p = end + 1;
  }
  // "P" and "PT" alone hold no amount. For "-P1DT2H" the total is 1 + 2 / 24, about 1.0833, and
  // the sign is applied last.
  if (!any || !std::isfinite(total)) return false;
  *days = negative ? -total : total;
  return true;
}

// The four characters XML counts as white space; others, such as a no-break space, stay in the
// text as they are.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

OdsContentHandler::OdsContentHandler(std::uint32_t columns, std::uint64_t max_text_bytes)
    : columns_(columns), max_text_bytes_(max_text_bytes) {}

void OdsContentHandler::Start(std::string_view name, const char** attributes) {
  // Counted before any early return, as End counts down for each element too; a skipped step would
  // shift all remembered depths.
  ++depth_;
  if (failure) return;
  // Inside a cell all elements go to StartInCell, so a table nested in a cell opens no rows of its
  // own.
  if (cell_depth_ != 0) {
    StartInCell(name, attributes);
    return;
  }
  if (table_depth_ == 0) {
    // table_seen_ stays set after the table closes, so later tables are passed over.
    if (name == "table" && !table_seen_) {
      table_seen_ = true;
      table_depth_ = depth_;
    }
    return;
  }
  // Rows are taken at any depth below the table, so those wrapped in row groups or header rows
  // count as well.
  if (name == "table-row") {
    StartRow(attributes);
  } else if (in_row_ && (name == "table-cell" || name == "covered-table-cell")) {
    StartCell(attributes);
  }
}

void OdsContentHandler::End(std::string_view name) {
  // The depth of the element being closed, the same number Start gave it. It is at least 1, so it
  // never matches a mark that is unset and holds 0.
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
      // A space is only remembered here and written by the next Append. "  a  b " becomes "a b":
      // the leading run finds no text yet, and the trailing one has nothing after it.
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
  // Cells are appended to the shared list, so the row's own are those from this index to the
  // list's end.
  row_begin_ = cells_.size();
  row_noted_ = false;
  column_ = 0;
}

void OdsContentHandler::EndRow() {
  in_row_ = false;
  const std::uint64_t first = row_;
  // Advances for empty rows as well, so that later rows keep their true numbers; 64 bits hold the
  // sum of many large repeats.
  row_ += row_repeat_;
  if (cells_.size() == row_begin_ && !row_noted_) return;  // an empty row is no row
  // Rows past the last are dropped, and their cells, which lie at the end of the list, go with
  // them.
  if (first >= kMaxRows) {
    cells_.resize(row_begin_);
    return;
  }
  // A repeat that crosses the end is cut there: from row kMaxRows - 3, a repeat of 10 leaves 3
  // rows.
  const auto count =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(row_repeat_, kMaxRows - first));
  // Counts cells as they will be laid out, not as stored: 1,000 cells in a row repeated 20,000
  // times make 20,000,000, past the bound of 16,777,216. The refusal comes before TakeSheet would
  // expand them.
  laid_out_cells_ += static_cast<std::uint64_t>(cells_.size() - row_begin_) * count;
  if (laid_out_cells_ > kMaxLaidOutCells) {
    Fail("the workbook is too large (its repeated cells stand for more than " +
         std::to_string(kMaxLaidOutCells) + " cells)");
    return;
  }
  runs_.push_back(
      {static_cast<std::uint32_t>(first), count, row_begin_, cells_.size(), row_noted_});
}

void OdsContentHandler::StartCell(const char** attributes) {
  cell_depth_ = depth_;
  value_ = Value::kNone;
  column_repeat_ = 1;
  number_ = 0;
  has_string_value_ = false;
  paragraphs_ = 0;
  paragraph_depth_ = 0;
  skip_depth_ = 0;
  // Must come before the attributes are read, as string-value writes straight into text_.
  text_.clear();
  // Held until the loop ends, since attributes come in any order and a value may precede the type
  // that says how to read it.
  const char* value = nullptr;
  const char* date_value = nullptr;
  const char* time_value = nullptr;
  for (const char** a = attributes; *a != nullptr; a += 2) {
    const std::string_view local = LocalName(a[0]);
    if (local == "value-type") {
      const std::string_view type = a[1];
      if (type == "float" || type == "percentage" || type == "currency") {
        value_ = Value::kNumber;
      } else if (type == "date") {
        value_ = Value::kDate;
      } else if (type == "time") {
        value_ = Value::kTime;
      } else if (type == "boolean") {
        value_ = Value::kBoolean;
      } else if (type == "string") {
        value_ = Value::kString;
      } else if (type != "void") {
        value_ = Value::kOther;
      }
    } else if (local == "value") {
      value = a[1];
    } else if (local == "date-value") {
      date_value = a[1];
    } else if (local == "time-value") {
      time_value = a[1];
    } else if (local == "string-value") {
      // Kept apart from text_ so that an empty string-value still counts as content and still
      // replaces the paragraphs.
      has_string_value_ = true;
      text_ = a[1];
    } else if (local == "number-columns-repeated") {
      column_repeat_ = ParseRepeat(a[1]);
    }
  }
  // A value that cannot be read makes an error cell, as in other workbooks.
  switch (value_) {
    case Value::kNumber:
      if (value == nullptr || !ParseNumber(value, &number_)) value_ = Value::kOther;
      break;
    case Value::kDate:
      if (date_value == nullptr || !ParseDateValue(date_value, &number_)) value_ = Value::kOther;
      break;
    case Value::kTime:
      if (time_value == nullptr || !ParseTimeValue(time_value, &number_)) value_ = Value::kOther;
      break;
    default:
      break;
  }
}

void OdsContentHandler::StartInCell(std::string_view name, const char** attributes) {
  if (skip_depth_ != 0) return;
  if (name == "annotation") {
    // Everything below the annotation is ignored until End sees this depth again.
    skip_depth_ = depth_;
    return;
  }
  // Only string cells and cells without a type keep their paragraphs.
  const bool wants_text =
      (value_ == Value::kString || value_ == Value::kNone) && !has_string_value_;
  if (!wants_text) return;
  if (paragraph_depth_ == 0) {
    // Only paragraphs directly under the cell count, not those nested in something else it holds.
    if (name == "p" && depth_ == cell_depth_ + 1) {
      pending_space_ = false;  // a paragraph's trailing space is dropped
      // Joins paragraphs with a line break, "a" and "b" giving "a\nb". Append marks the paragraph
      // as having text, so the flag is reset after it.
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
        // A count too large for 64 bits is put just past the bound, so the check below refuses it.
        count = max_text_bytes_ + 1;
      } else if (parsed.ec != std::errc() || count == 0) {
        count = 1;
      }
    }
    // Compares with the room left before the string grows, and without a sum that could wrap: with
    // a bound of 100 and 90 used, 10 spaces pass and 11 fail.
    if (count > max_text_bytes_ - std::min(max_text_bytes_, text_bytes_ + text_.size())) {
      Fail("the workbook is too large (its texts pass " + std::to_string(max_text_bytes_ >> 20) +
           " MiB)");
      return;
    }
    // Writes a pending space ahead of the counted ones and marks the paragraph as having text, so
    // white space after them is kept if more text follows.
    Append("");
    text_.append(count, ' ');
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
  text_.append(literal);
  paragraph_has_text_ = true;
  // Finished cells and the one being read count together, so a single long cell is caught while it
  // grows.
  if (text_bytes_ + text_.size() > max_text_bytes_) {
    Fail("the workbook is too large (its texts pass " + std::to_string(max_text_bytes_ >> 20) +
         " MiB)");
  }
}

void OdsContentHandler::EndCell() {
  cell_depth_ = 0;
  const std::uint64_t first = column_;
  // Moves on before any return below, so an empty cell still pushes the cells after it to their
  // right columns.
  column_ += column_repeat_;
  Cell cell{0, CellKind::kEmpty, false, number_, 0};
  switch (value_) {
    case Value::kNumber:
      cell.kind = CellKind::kNumber;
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
      // A typeless cell with even an empty paragraph counts as text; a cell typed as string is
      // kept without any.
      if (value_ == Value::kNone && paragraphs_ == 0 && !has_string_value_)
        return;  // no content: no cell
      cell.kind = CellKind::kText;
      text_bytes_ += text_.size();
      // The text index stays 0 here, which nothing reads: the loop below stores no cell that
      // starts past the kept columns.
      if (first >= columns_) break;  // not kept: its text need not be either
      // Keeps the index within the 32 bits it is narrowed to.
      if (texts_.size() >= 0xFFFFFFFEu) {
        Fail("the workbook has too many texts");
        return;
      }
      cell.text = static_cast<std::uint32_t>(texts_.Add(text_));
      break;
  }
  // With 5 kept columns, a cell at column 3 repeated 4 times ends at 7: columns 3 and 4 are
  // stored, and the row is noted for the rest.
  if (first + column_repeat_ > columns_) row_noted_ = true;
  // The copies share one text index, so a repeated text is stored once.
  for (std::uint64_t c = first; c < first + column_repeat_ && c < columns_; ++c) {
    cell.column = static_cast<std::uint32_t>(c);
    cells_.push_back(cell);
  }
}

bool OdsContentHandler::Fail(std::string reason) {
  // The first reason is kept, as later ones may only follow from it.
  if (!failure) failure = Failure{std::move(reason)};
  return false;
}

Sheet OdsContentHandler::TakeSheet() {
  Sheet sheet;
  // Moves the texts out of the handler, so a sheet can be taken only once. Cells refer to them by
  // index.
  sheet.SetSharedTexts(std::move(texts_));
  for (const RowRun& run : runs_) {
    // Each row of a run reads the same slice of cells_; rows come out in rising order, as the runs
    // were added in that order.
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
          // Booleans and errors pass on their kind alone, without a value.
          default:
            sheet.AddOther(r, cell.column, cell.kind);
        }
      }
    }
    // Notes the last row of the run: 3 rows from row 4 note row 6. For a run with no kept cells
    // this is all that reaches the sheet.
    if (run.noted) sheet.NoteRow(run.first + run.count - 1);
  }
  sheet.Finish();
  return sheet;
}

}  // namespace kestrin::sheets
