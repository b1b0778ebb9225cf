#include "prepare/sheet_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <variant>

#include "common/system/free_memory.h"
#include "common/text/text.h"
#include "prepare/name_words.h"
#include "prepare/text_list.h"
#include "prepare/tin_cleaning.h"
#include "sheets/csv/csv_book.h"
#include "sheets/sheet_row.h"

namespace kestrin {
namespace {

std::string IntegerDigits(double value) {
  const double whole = std::trunc(value);
  if (whole == 0) return "0";  // not "-0"
  char digits[400];            // the largest double has 309 digits
  // Every whole double below 2^63 is exactly an int64; printing those as
  // integers is many times faster than printf's "%.0f".
  if (std::fabs(whole) < 9.2e18) {
    // to_chars writes no terminating zero, so the string is built up to `end`.
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(whole));
    return std::string(digits, end);
  }
  // A NaN fails the comparison above as well, so it comes here and never reaches the cast to
  // int64, which is undefined for it.
  std::snprintf(digits, sizeof digits, "%.0f", whole);
  return digits;
}

// A number with a fraction, written out: a TIN cell of 263917827.5 is
// reported as it is, not cut to nine digits in silence.
std::string NumberDigits(double value) {
  if (value == std::trunc(value) || std::isinf(value)) return IntegerDigits(value);
  char digits[400];  // the smallest double takes 324 places after the point
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  if (error != std::errc()) return IntegerDigits(value);
  return std::string(digits, end);
}

}  // namespace

std::string ReadCellText(const sheets::Book& book, const sheets::Sheet& sheet, std::uint32_t row,
                         std::uint32_t column) {
  switch (sheet.KindOf(row, column)) {
    case sheets::CellKind::kNumber: {
      const double value = sheet.ReadNumber(row, column);
      int year = 0, month = 0, day = 0;
      if (sheet.IsDate(row, column) && book.SplitDate(value, &year, &month, &day)) {
        char date[32];
        std::snprintf(date, sizeof date, "%i/%i/%4i", month, day, year);
        return date;
      }
      // A date no calendar day stands for reads as its number.
      return NumberDigits(value);
    }
    case sheets::CellKind::kText:
      return std::string(sheet.ReadText(row, column));
    default:
      return {};
  }
}

namespace {

// Every column of the sheet's first rows is kept, for the header row; below
// them only the columns read, so the rest of a wide sheet costs no memory.
class ChosenColumns {
 public:
  ChosenColumns()
      : choice_{kHeaderRowsLookedAt, [this](const sheets::Sheet& first_rows) {
                  columns_ = FindListColumns(first_rows);
                  return columns_->ColumnsRead();
                }} {}
  ChosenColumns(const ChosenColumns&) = delete;
  ChosenColumns& operator=(const ChosenColumns&) = delete;

  const sheets::ColumnChoice* choice() const { return &choice_; }
  // The columns chosen while the sheet was read; a sheet of no more rows
  // than are looked at kept them all, and is looked at now.
  const ListColumns& For(const sheets::Sheet& sheet) {
    if (!columns_) columns_ = FindListColumns(sheet);
    return *columns_;
  }
  // The columns chosen so far; null until the choice is made.
  const ListColumns* chosen() const { return columns_ ? &*columns_ : nullptr; }

 private:
  sheets::ColumnChoice choice_;
  std::optional<ListColumns> columns_;
};

// "FIRST [MIDDLE] LAST": the words of the parts, one space between them, in
// `name`; `cell(column)` gives a column's text. A comma in a part ("Smith,
// Jr.") is a space: the name the parts make is no "LAST, FIRST" for the name
// rules to turn round.
template <typename CellText>
void JoinName(const CellText& cell, const ListColumns& columns, std::string& part,
              std::string& name) {
  name.clear();
  for (const ListColumn* column : {&columns.first_name, &columns.middle_name, &columns.last_name}) {
    if (!column->found()) continue;
    part.assign(cell(*column));
    std::replace(part.begin(), part.end(), ',', ' ');
    ForEachWord(part, [&name](std::string_view word) {
      if (!name.empty()) name += ' ';
      name += word;
      return true;
    });
  }
}

enum class RowTaken { kAppended, kBlank, kRefused };

// Appends the payee of sheet row `r` (from 0), whose cells `cell(column)`
// gives as texts (a std::string or a view), by `columns`. `joined` and
// `part` are buffers kept from row to row for a name in parts; `utf8` says
// the texts are UTF-8 already.
template <typename CellText>
RowTaken TakeRow(const CellText& cell, std::uint32_t r, const ListColumns& columns,
                 bool tin_was_number, bool utf8, std::string& joined, std::string& part,
                 PayeeRows& rows) {
  const auto tin = cell(columns.tin);
  decltype(cell(columns.name)) name_cell{};
  std::string_view name;
  if (columns.name.found()) {
    name_cell = cell(columns.name);
    name = name_cell;
  } else {
    JoinName(cell, columns, part, joined);
    name = joined;
  }
  const auto account = cell(columns.account);
  // Formatting alone makes rows of blank cells, down to the sheet's last
  // row: they are no payees.
  if (Trim(tin).empty() && Trim(name).empty() && Trim(account).empty()) return RowTaken::kBlank;
  std::string type(TinTypeOfCell(cell(columns.type)));
  if (type.empty()) type = columns.tin_type;
  if (type.empty()) type = TinTypeFromDashes(tin);
  // Row r from 0 is the row the spreadsheet shows as r + 1.
  const bool appended = rows.Append({.type = type,
                                     .tin = CleanSheetTin(tin),
                                     .name = Trim(name),
                                     .account = Trim(account),
                                     .line = r + 1,
                                     .tin_was_number = tin_was_number,
                                     .utf8 = utf8});
  return appended ? RowTaken::kAppended : RowTaken::kRefused;
}

// The payees of the rows a reader streams, appended as they come: the sheet
// is never held. The reader makes the column choice before it hands on the
// first row. A refusal of the rows (too many, too much text) waits for the
// end of the reading, so that the reader's own refusal of the list, which a
// whole sheet would have met first, wins.
class PayeeRowSink final : public sheets::RowSink {
 public:
  PayeeRowSink(const ChosenColumns& chosen, PayeeRows& rows)
      : chosen_(chosen), rows_(rows), rows_before_(rows.size()) {}

  std::optional<Failure> Row(const sheets::SheetRow& row) override {
    if (refused_) return std::nullopt;
    const ListColumns& columns = *chosen_.chosen();
    const std::uint32_t r = row.index;
    if (r < columns.first_payee_row()) return std::nullopt;
    CountRowsBefore(r, columns);
    const auto cell = [&row](const ListColumn& column) {
      return column.found() ? row.TextAt(column.index) : std::string_view();
    };
    // The reader hands on UTF-8 whatever the list's encoding.
    switch (TakeRow(cell, r, columns, false, true, joined_, part_, rows_)) {
      case RowTaken::kAppended:
        ++appended_;
        break;
      case RowTaken::kBlank:
        break;
      case RowTaken::kRefused:
        refused_ = Failure{.reason = rows_.RefusalReason(), .action = "read"};
        break;
    }
    return std::nullopt;
  }

  void Restart() override {
    RowQueue appended(rows_.size() - rows_before_);
    for (std::size_t i = 0; i < appended.size(); ++i) {
      appended[i] = static_cast<std::uint32_t>(rows_before_ + i);
    }
    rows_.Remove(appended);
    appended_ = 0;
    refused_.reset();
    rows_told_.clear();
    next_told_.reset();
  }

  // Tells `progress` the rows as ReadSheetRows tells them, now that the
  // sheet is read: at every kProgressEvery rows of it, the payees taken by
  // then. Cancellation() when the user asked the job to stop.
  std::optional<Failure> TellRows(std::uint32_t end_row, ProgressSink& progress) {
    if (!refused_ && end_row > 0) CountRowsBefore(end_row - 1, *chosen_.chosen());
    for (const std::size_t rows : rows_told_) {
      progress.RowsDone(rows);
      if (progress.CancelRequested()) return Cancellation();
    }
    return std::nullopt;
  }

  // The reading as ReadSheetRows gives it, once the reader has read up to
  // `end_row`, the row after the last that holds a cell.
  std::variant<SheetListReading, Failure> Finish(std::uint32_t end_row) {
    if (refused_) return *refused_;
    if (end_row == 0) return Failure{.reason = "the list is empty", .action = "prepare"};
    SheetListReading reading;
    reading.columns = *chosen_.chosen();
    rows_.set_tin_column(ColumnLetters(reading.columns.tin.index));
    if (appended_ == 0) {
      return Failure{.reason = "the list holds no payee rows below its header row",
                     .action = "prepare"};
    }
    // Every row below the header row that gave no payee was blank.
    const std::uint32_t first = reading.columns.first_payee_row();
    reading.blank_rows = (end_row > first ? end_row - first : 0) - appended_;
    return reading;
  }

 private:
  // Notes the payees taken before row `r` at each row to tell up to it.
  void CountRowsBefore(std::uint32_t r, const ListColumns& columns) {
    if (!next_told_) {
      const std::uint32_t first = columns.first_payee_row();
      next_told_ = (first + kProgressEvery - 1) / kProgressEvery * kProgressEvery;
    }
    for (; *next_told_ <= r; *next_told_ += kProgressEvery) rows_told_.push_back(rows_.size());
  }

  const ChosenColumns& chosen_;
  PayeeRows& rows_;
  std::size_t rows_before_;
  std::size_t appended_ = 0;
  std::optional<Failure> refused_;
  std::string joined_, part_;
  std::optional<std::uint64_t> next_told_;  // the next row to tell at
  std::vector<std::size_t> rows_told_;
};

// A .csv list's rows, streamed into `rows` as the reader parses them.
std::variant<SheetListReading, Failure> LoadCsvList(const InputFile& file, char separator,
                                                    PayeeRows& rows, ProgressSink& progress) {
  ChosenColumns chosen;
  sheets::LoadOptions options;
  options.column_choice = chosen.choice();
  options.progress = &progress;
  options.path = file.path();
  // Room for the rows a list of this size may hold, a row being at least a
  // few bytes, so the rows are rarely moved as they grow; untouched room
  // costs no memory.
  constexpr std::uint64_t kShortestRow = 8;
  const std::uint64_t size = file.size();
  rows.Reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(size / kShortestRow + 1, sheets::kMaxRows)),
      static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxTextListBytesReserved)));
  PayeeRowSink sink(chosen, rows);
  auto read = sheets::ReadCsvRows(file, options, separator, sink);
  if (auto* error = std::get_if<Failure>(&read)) return OfFile(*error, "read", file.path());
  if (progress.CancelRequested()) return Cancellation();
  const std::uint32_t end_row = std::get<std::uint32_t>(read);
  if (auto stop = sink.TellRows(end_row, progress)) return *stop;
  auto reading = sink.Finish(end_row);
  if (auto* error = std::get_if<Failure>(&reading)) return OfFile(*error, "read", file.path());
  return reading;
}

}  // namespace

namespace {

// The rows of the book's first sheet into `rows`; `giving_up`, when it is that
// sheet, gives up the rows above each row taken, so that the sheet's storage
// shrinks as the rows' grows and a large list is not held twice.
std::variant<SheetListReading, Failure> TakeSheetRows(const sheets::Book& book,
                                                      const ListColumns& columns, PayeeRows& rows,
                                                      ProgressSink& progress,
                                                      sheets::Sheet* giving_up) {
  const sheets::Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) return Failure{.reason = "the workbook has no sheet", .action = "read"};
  if (sheet->EndRow() == 0) return Failure{.reason = "the list is empty", .action = "prepare"};
  SheetListReading reading;
  reading.columns = columns;
  rows.set_tin_column(ColumnLetters(columns.tin.index));
  const std::size_t rows_before = rows.size();
  // Room for the rows and their texts up front, so the texts are never moved
  // as they grow (a doubling holds the old and the new copy at once): the
  // sheet's kept text, and a row's type, the digits of a number TIN and the
  // spaces of a name joined from columns beyond it. Untouched room costs no
  // memory: a sheet of blank rows takes none.
  constexpr std::size_t kRowBytesBeyondText = 24;
  constexpr std::uint32_t kGiveUpEvery = 4096;
  rows.Reserve(sheet->EndRow(), sheet->text_bytes() + kRowBytesBeyondText * sheet->EndRow());
  std::string joined, part;
  for (std::uint32_t r = columns.first_payee_row(); r < sheet->EndRow(); ++r) {
    if (r % kProgressEvery == 0) {
      progress.RowsDone(rows.size());
      if (progress.CancelRequested()) return Cancellation();
    }
    if (giving_up != nullptr && r % kGiveUpEvery == 0) giving_up->GiveUpRowsBefore(r);
    const auto cell = [&](const ListColumn& column) {
      return column.found() ? ReadCellText(book, *sheet, r, column.index) : std::string();
    };
    const bool tin_was_number = sheet->KindOf(r, columns.tin.index) == sheets::CellKind::kNumber;
    switch (TakeRow(cell, r, columns, tin_was_number, false, joined, part, rows)) {
      case RowTaken::kAppended:
        break;
      case RowTaken::kBlank:
        ++reading.blank_rows;
        break;
      case RowTaken::kRefused:
        return Failure{.reason = rows.RefusalReason(), .action = "read"};
    }
  }
  if (rows.size() == rows_before) {
    return Failure{.reason = "the list holds no payee rows below its header row",
                   .action = "prepare"};
  }
  return reading;
}

}  // namespace

std::variant<SheetListReading, Failure> ReadSheetRows(const sheets::Book& book,
                                                      const ListColumns& columns, PayeeRows& rows,
                                                      ProgressSink& progress) {
  return TakeSheetRows(book, columns, rows, progress, nullptr);
}

std::variant<SheetListReading, Failure> LoadSheetList(const InputFile& file,
                                                      const sheets::FileContent& content,
                                                      sheets::BookReader reader, char separator,
                                                      PayeeRows& rows, PasswordPrompt* passwords,
                                                      ProgressSink& progress) {
  if (reader == sheets::BookReader::kCsv) return LoadCsvList(file, separator, rows, progress);
  ChosenColumns chosen;
  sheets::LoadOptions options;
  options.column_choice = chosen.choice();
  options.passwords = passwords;
  options.progress = &progress;
  options.path = file.path();
  auto opened = sheets::ReadBook(file, content, reader, options, separator);
  // A user who cancelled the password dialog stopped the job.
  if (auto* error = std::get_if<Failure>(&opened)) return OfFile(*error, "read", file.path());
  sheets::Book& book = *std::get<std::unique_ptr<sheets::Book>>(opened);
  if (progress.CancelRequested()) return Cancellation();
  sheets::Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) return FileFailure("read", file.path(), "the workbook has no sheet");
  // The book is read no more once its rows are taken.
  auto read = TakeSheetRows(book, chosen.For(*sheet), rows, progress, sheet);
  // What is left of the sheet goes before the passes run, pages and all.
  std::get<std::unique_ptr<sheets::Book>>(opened).reset();
  GiveBackFreeMemory();
  if (auto* error = std::get_if<Failure>(&read)) return OfFile(*error, "read", file.path());
  return read;
}

}  // namespace kestrin
