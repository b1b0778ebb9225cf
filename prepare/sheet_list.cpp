#include "prepare/sheet_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <variant>

#include "common/text/text.h"
#include "prepare/name_words.h"
#include "prepare/tin_cleaning.h"

namespace kestrin {
namespace {

std::string IntegerDigits(double value) {
  const double whole = std::trunc(value);
  if (whole == 0) return "0";  // not "-0"
  char digits[400];            // the largest double has 309 digits
  // Every whole double below 2^63 is exactly an int64; printing those as
  // integers is many times faster than printf's "%.0f".
  if (std::fabs(whole) < 9.2e18) {
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(whole));
    return std::string(digits, end);
  }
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

 private:
  sheets::ColumnChoice choice_;
  std::optional<ListColumns> columns_;
};

// "FIRST [MIDDLE] LAST": the words of the parts, one space between them. A
// comma in a part ("Smith, Jr.") is a space: the name the parts make is no
// "LAST, FIRST" for the name rules to turn round.
std::string JoinedName(const sheets::Book& book, const sheets::Sheet& sheet, std::uint32_t row,
                       const ListColumns& columns) {
  std::string name;
  for (const ListColumn* part : {&columns.first_name, &columns.middle_name, &columns.last_name}) {
    if (!part->found()) continue;
    std::string text = ReadCellText(book, sheet, row, part->index);
    std::replace(text.begin(), text.end(), ',', ' ');
    ForEachWord(text, [&name](std::string_view word) {
      if (!name.empty()) name += ' ';
      name += word;
      return true;
    });
  }
  return name;
}

}  // namespace

std::variant<SheetListReading, Failure> ReadSheetRows(const sheets::Book& book,
                                                      const ListColumns& columns, PayeeRows& rows,
                                                      ProgressSink& progress) {
  const sheets::Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) return Failure{.reason = "the workbook has no sheet", .action = "read"};
  if (sheet->EndRow() == 0) return Failure{.reason = "the list is empty", .action = "prepare"};
  SheetListReading reading;
  reading.columns = columns;
  rows.set_tin_column(ColumnLetters(columns.tin.index));
  const std::size_t rows_before = rows.size();
  const auto cell = [&](const ListColumn& column, std::uint32_t r) {
    return column.found() ? ReadCellText(book, *sheet, r, column.index) : std::string();
  };
  // Untouched room costs no memory: a sheet of blank rows takes none.
  rows.Reserve(sheet->EndRow(), 0);
  for (std::uint32_t r = columns.first_payee_row(); r < sheet->EndRow(); ++r) {
    if (r % kProgressEvery == 0) {
      progress.RowsDone(rows.size());
      if (progress.CancelRequested()) return Cancellation();
    }
    const std::string tin = cell(columns.tin, r);
    const std::string name =
        columns.name.found() ? cell(columns.name, r) : JoinedName(book, *sheet, r, columns);
    const std::string account = cell(columns.account, r);
    // Formatting alone makes rows of blank cells, down to the sheet's last
    // row: they are no payees.
    if (Trim(tin).empty() && Trim(name).empty() && Trim(account).empty()) {
      ++reading.blank_rows;
      continue;
    }
    std::string type(TinTypeOfCell(cell(columns.type, r)));
    if (type.empty()) type = columns.tin_type;
    if (type.empty()) type = TinTypeFromDashes(tin);
    // Row r from 0 is the row the spreadsheet shows as r + 1.
    const bool appended = rows.Append(
        {.type = type,
         .tin = CleanSheetTin(tin),
         .name = Trim(name),
         .account = Trim(account),
         .line = r + 1,
         .tin_was_number = sheet->KindOf(r, columns.tin.index) == sheets::CellKind::kNumber});
    if (!appended) return Failure{.reason = rows.RefusalReason(), .action = "read"};
  }
  if (rows.size() == rows_before) {
    return Failure{.reason = "the list holds no payee rows below its header row",
                   .action = "prepare"};
  }
  return reading;
}

std::variant<SheetListReading, Failure> LoadSheetList(const InputFile& file,
                                                      const sheets::FileContent& content,
                                                      sheets::BookReader reader, char separator,
                                                      PayeeRows& rows, PasswordPrompt* passwords,
                                                      ProgressSink& progress) {
  ChosenColumns chosen;
  sheets::LoadOptions options;
  options.column_choice = chosen.choice();
  options.passwords = passwords;
  options.progress = &progress;
  options.path = file.path();
  auto opened = sheets::ReadBook(file, content, reader, options, separator);
  // A user who cancelled the password dialog stopped the job.
  if (auto* error = std::get_if<Failure>(&opened)) return OfFile(*error, "read", file.path());
  const sheets::Book& book = *std::get<std::unique_ptr<sheets::Book>>(opened);
  if (progress.CancelRequested()) return Cancellation();
  const sheets::Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) return FileFailure("read", file.path(), "the workbook has no sheet");
  auto read = ReadSheetRows(book, chosen.For(*sheet), rows, progress);
  if (auto* error = std::get_if<Failure>(&read)) return OfFile(*error, "read", file.path());
  return read;
}

}  // namespace kestrin
