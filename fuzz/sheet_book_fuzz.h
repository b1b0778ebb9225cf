#pragma once

// Shared by the .xlsx, .xls, .ods, .csv and web page targets: any bytes as a workbook, handed to
// the readers from memory. The reader either says why it cannot read it or yields a sheet whose
// rows, read by the columns its header row names and run through the passes, keep every row
// accounted for. Read again keeping only those columns below the first rows, as a run reads it,
// the sheet gives the same rows; so does a .csv streamed into the rows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/input/byte_source.h"
#include "common/input/input_file.h"
#include "common/input/input_limits.h"
#include "prepare/list_kinds.h"
#include "prepare/outputs_in_memory.h"
#include "prepare/prepared_files.h"
#include "prepare/sheet_list.h"
#include "prepare/tin_cleaning.h"
#include "seed_password.h"
#include "sheets/book.h"
#include "sheets/file_content.h"
#include "sheets/read_book.h"
#include "upload_invariants.h"

namespace kestrin::fuzz {

// Rows that must be the same, row for row.
inline void CheckSameRows(const PayeeRows& got, const PayeeRows& expected, const char* what) {
  if (got.size() != expected.size()) Violated(what, "");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (got.line(i) != expected.line(i) || got.tin(i) != expected.tin(i) ||
        got.name(i) != expected.name(i) || got.type(i) != expected.type(i) ||
        got.account(i) != expected.account(i)) {
      Violated(what, expected.name(i));
    }
  }
}

// A .csv list streamed into the rows, as a run reads it, reads (or is
// refused) as its sheet read whole does, `whole` being that sheet's rows.
inline void CheckStreamedCsv(const ByteSource& source, const sheets::FileContent& content,
                             bool whole_read, const PayeeRows& whole) {
  auto bytes = source.Whole(kMaxInputBytes);
  if (!std::holds_alternative<std::string_view>(bytes)) Violated("bytes in memory unread", "");
  const auto file = InputFile::InMemory("/fuzz/list.csv", std::get<std::string_view>(bytes));
  PayeeRows streamed;
  const bool streamed_read = !std::holds_alternative<Failure>(
      LoadSheetList(*file, content, sheets::BookReader::kCsv, 0, streamed));
  if (streamed_read != whole_read) Violated("a .csv streamed read otherwise than whole", "");
  if (whole_read) CheckSameRows(streamed, whole, "a row of a .csv streamed");
}

// Reads the rows of `book` by the columns its header row names into `rows`;
// false when the sheet holds no payee row. The book is read again from
// `source` by `reader` keeping only those columns below the first rows, as a
// run reads it, and must give the same rows.
inline bool ReadByHeader(const ByteSource& source, const sheets::Book& book,
                         sheets::LoadOptions options, const sheets::FileContent& content,
                         sheets::BookReader reader, PayeeRows& rows) {
  const ListColumns columns = FindListColumns(*book.GetSheet(0));
  const bool read = !std::holds_alternative<Failure>(ReadSheetRows(book, columns, rows));
  if (reader == sheets::BookReader::kCsv) CheckStreamedCsv(source, content, read, rows);
  if (!read) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows.line(i) <= columns.first_payee_row()) Violated("a row above the payees read", "");
  }
  // The columns chosen while the sheet is read are those of its first rows,
  // and the rows read by them are those of the sheet holding every column.
  std::optional<ListColumns> chosen;
  const sheets::ColumnChoice choice{kHeaderRowsLookedAt, [&chosen](const sheets::Sheet& first) {
                                      chosen = FindListColumns(first);
                                      return chosen->ColumnsRead();
                                    }};
  options.column_choice = &choice;
  auto again = sheets::ReadBook(source, content, reader, options);
  if (!std::holds_alternative<std::unique_ptr<sheets::Book>>(again)) {
    Violated("a workbook read whole but not with chosen columns", "");
  }
  const auto& narrow = *std::get<std::unique_ptr<sheets::Book>>(again);
  if (!chosen) chosen = FindListColumns(*narrow.GetSheet(0));
  PayeeRows from_narrow, from_whole;
  const bool narrow_read =
      !std::holds_alternative<Failure>(ReadSheetRows(narrow, *chosen, from_narrow));
  const bool whole_read =
      !std::holds_alternative<Failure>(ReadSheetRows(book, *chosen, from_whole));
  if (narrow_read != whole_read) Violated("rows of chosen columns", "");
  CheckSameRows(from_narrow, from_whole, "a row of chosen columns");

  return true;
}

// Reads the bytes as the file named with `extension` (by its content, as a
// run does), or as `kind` whatever the content when given.
inline int FuzzWorkbook(const std::uint8_t* data, std::size_t size, const char* extension,
                        std::optional<sheets::ContentKind> kind = std::nullopt) {
  const std::string path = std::string("/fuzz/list") + extension;
  const MemoryBytes source(std::string_view(reinterpret_cast<const char*>(data), size));

  // Smaller bounds than a real run, so a bomb is refused well inside the
  // fuzzer's memory limit; the bounds themselves are what is under test.
  sheets::LoadOptions options;
  options.max_part_bytes = std::uint64_t{64} << 20;
  options.max_total_bytes = std::uint64_t{128} << 20;
  SeedPassword password;
  options.passwords = &password;
  options.max_key_rounds = kFuzzKeyRounds;
  options.path = path;
  sheets::FileContent content;
  if (kind) {
    content.kind = *kind;
    content.size = size;
  } else {
    auto told = sheets::IdentifyContent(source, options);
    if (std::holds_alternative<Failure>(told)) Violated("bytes in memory that cannot be read", "");
    content = std::move(std::get<sheets::FileContent>(told));
  }
  const ListKind* named = FindListKind(extension + 1);
  auto chosen = sheets::ReaderFor(content, named->content, named->extension);
  if (std::holds_alternative<Failure>(chosen)) return 0;
  const sheets::BookReader reader = std::get<sheets::BookReader>(chosen);
  auto opened = sheets::ReadBook(source, content, reader, options);
  if (std::holds_alternative<kestrin::Failure>(opened)) {
    if (std::get<kestrin::Failure>(opened).reason.empty())
      Violated("an error without a reason", "");
    return 0;
  }
  const auto& book = *std::get<std::unique_ptr<sheets::Book>>(opened);
  const sheets::Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) Violated("a loaded book without a first sheet", "");

  PayeeRows rows;
  if (sheet->EndRow() <= 20000) {
    if (!ReadByHeader(source, book, options, content, reader, rows)) return 0;
  } else {
    // A sheet of a million formatted rows takes long to pass, and shows no
    // more than its first rows.
    for (std::uint32_t row = 1; row < 20000; ++row) {
      const std::string tin = ReadCellText(book, *sheet, row, 0);
      const std::string name = ReadCellText(book, *sheet, row, 1);
      if (!rows.Append(
              {.type = TinTypeFromDashes(tin), .tin = tin, .name = name, .line = row + 1})) {
        Violated("a row refused", "");
      }
    }
  }
  const std::size_t rows_read = rows.size();
  OutputsInMemory files;
  const PreparationSummary summary =
      PrepareFiles(std::move(rows), path, fuzz::kListSha256, {2024, 3, 7}, files);
  std::size_t removed = 0;
  for (const std::size_t count : summary.removed_by_pass) removed += count;
  if (CheckUploadFiles(files.uploads(), files.report_bytes()) + removed != rows_read) {
    Violated("a row lost", "");
  }
  CheckRemovalsAreNamed(files.report_bytes(), summary.removed_by_pass, summary.warned_by_pass);
  return 0;
}

}  // namespace kestrin::fuzz
