#include "prepare/sheet_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <variant>

#include "common/text.h"

namespace kestrin {
namespace {

// Only the TIN, name and account columns are kept; the rest of a wide sheet
// costs no memory.
constexpr std::uint32_t kColumnsRead = 3;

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

std::string CleanTin(std::string_view text) {
  std::string tin(Trim(text));
  RemoveAll(tin, '-');
  tin = std::string(Trim(tin));
  RemoveAll(tin, ' ');
  return tin;
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

bool IsAccountHeader(std::string_view header) {
  const std::string lower = Lowercase(Trim(header));
  return lower.starts_with("account") || lower.starts_with("acct");
}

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

std::string TinTypeFromDashes(std::string_view text) {
  const auto dashes = std::count(text.begin(), text.end(), '-');  // trimming keeps every "-"
  if (dashes == 1) return "1";
  if (dashes == 2) return "2";
  return "3";
}

namespace {

sheets::LoadOptions SheetListOptions(PasswordPrompt* passwords, ProgressSink& progress) {
  sheets::LoadOptions options;
  options.columns = kColumnsRead;
  options.passwords = passwords;
  options.progress = &progress;
  return options;
}

std::variant<SheetListReading, Failure> AppendRows(
    const std::string& path, std::variant<std::unique_ptr<sheets::Book>, Failure> opened,
    PayeeRows& rows, ProgressSink& progress) {
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) {
    // A user who cancelled the password dialog stopped the job.
    if (error->cancelled) return *error;
    return FileFailure("read", path, error->message);
  }
  const sheets::Book& book = *std::get<std::unique_ptr<sheets::Book>>(opened);
  if (progress.CancelRequested()) return Cancellation();
  const sheets::Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) return FileFailure("read", path, "the workbook has no sheet");

  if (sheet->EndRow() == 0) return FileFailure("prepare", path, "the list is empty");
  const bool accounts = IsAccountHeader(ReadCellText(book, *sheet, 0, 2));
  SheetListReading reading;
  const std::size_t rows_before = rows.size();
  // Untouched room costs no memory: a sheet of blank rows takes none.
  rows.Reserve(sheet->EndRow(), 0);
  for (std::uint32_t r = 1; r < sheet->EndRow(); ++r) {
    if (r % kProgressEvery == 0) {
      progress.RowsDone(rows.size());
      if (progress.CancelRequested()) return Cancellation();
    }
    const std::string tin = ReadCellText(book, *sheet, r, 0);
    const std::string name = ReadCellText(book, *sheet, r, 1);
    const std::string account = accounts ? ReadCellText(book, *sheet, r, 2) : std::string();
    // Formatting alone makes rows of blank cells, down to the sheet's last
    // row: they are no payees.
    if (Trim(tin).empty() && Trim(name).empty() && Trim(account).empty()) {
      ++reading.blank_rows;
      continue;
    }
    // Row r from 0 is the row the spreadsheet shows as r + 1.
    const bool appended =
        rows.Append({.type = TinTypeFromDashes(tin),
                     .tin = CleanTin(tin),
                     .name = Trim(name),
                     .account = Trim(account),
                     .line = r + 1,
                     .tin_was_number = sheet->KindOf(r, 0) == sheets::CellKind::kNumber});
    if (!appended) return FileFailure("read", path, rows.RefusalReason());
  }
  if (rows.size() == rows_before) {
    return FileFailure("prepare", path, "the list holds no payee rows below its header row");
  }
  return reading;
}

}  // namespace

std::variant<SheetListReading, Failure> LoadSheetList(const std::string& path, PayeeRows& rows,
                                                      PasswordPrompt* passwords,
                                                      ProgressSink& progress) {
  return AppendRows(path, sheets::OpenBook(path, SheetListOptions(passwords, progress)), rows,
                    progress);
}

std::variant<SheetListReading, Failure> LoadSheetList(const std::string& path, PayeeRows& rows,
                                                      const sheets::FileContent& content,
                                                      char separator, PasswordPrompt* passwords,
                                                      ProgressSink& progress) {
  return AppendRows(
      path, sheets::OpenBookAs(path, content, SheetListOptions(passwords, progress), separator),
      rows, progress);
}

}  // namespace kestrin
