// Reads a workbook's first sheet as a preparation run does (the columns its
// header row names, or A and B, of every row as text) without the passes, so
// that /usr/bin/time shows what the sheet reader alone costs. A .csv is
// streamed into the row lists, as a run reads it.
//   kestrin-load-sheet [--every-column | --columns-a-b] WORKBOOK
// --every-column keeps every cell of the sheet, to show what the columns
// chosen from the header row save; --columns-a-b keeps columns A and B only,
// as the reader did before it looked for a header row.
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <variant>
#include <vector>

#include "common/input/input_file.h"
#include "common/system/path_parts.h"
#include "prepare/list_columns.h"
#include "prepare/list_kinds.h"
#include "prepare/payee_rows.h"
#include "prepare/sheet_list.h"
#include "sheets/book.h"
#include "sheets/read_book.h"

namespace {

int LoadSheet(int argc, char** argv) {
  const bool every_column = argc == 3 && std::strcmp(argv[1], "--every-column") == 0;
  const bool a_and_b = argc == 3 && std::strcmp(argv[1], "--columns-a-b") == 0;
  if (argc != 2 && !every_column && !a_and_b) {
    std::fprintf(stderr, "usage: kestrin-load-sheet [--every-column | --columns-a-b] WORKBOOK\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  std::optional<kestrin::ListColumns> chosen;
  const kestrin::sheets::ColumnChoice choice{kestrin::kHeaderRowsLookedAt,
                                             [&chosen](const kestrin::sheets::Sheet& first) {
                                               chosen = kestrin::FindListColumns(first);
                                               return chosen->ColumnsRead();
                                             }};
  kestrin::sheets::LoadOptions options;
  if (a_and_b) options.columns = 2;
  if (!every_column && !a_and_b) options.column_choice = &choice;
  // Opened once and read by what it holds, as a run reads it.
  const auto fail = [path](const kestrin::Failure& failure) {
    std::fprintf(stderr, "kestrin-load-sheet: %s: %s\n", path, failure.reason.c_str());
    return 1;
  };
  auto file = kestrin::InputFile::Open(path, kestrin::RealFileSystem());
  if (auto* error = std::get_if<kestrin::Failure>(&file)) return fail(*error);
  const kestrin::InputFile& input = *std::get<std::unique_ptr<kestrin::InputFile>>(file);
  auto content = kestrin::sheets::IdentifyContent(input, options);
  if (auto* error = std::get_if<kestrin::Failure>(&content)) return fail(*error);
  const auto& told = std::get<kestrin::sheets::FileContent>(content);
  const kestrin::ListKind* kind =
      kestrin::FindListKind(kestrin::GetFileExtension(kestrin::NameOf(path)));
  auto reader = kestrin::sheets::ReaderFor(
      told, kind != nullptr ? kind->content : kestrin::sheets::ContentKind::kText,
      kind != nullptr ? kind->extension : "");
  if (auto* error = std::get_if<kestrin::Failure>(&reader)) return fail(*error);
  if (std::get<kestrin::sheets::BookReader>(reader) == kestrin::sheets::BookReader::kCsv &&
      !every_column && !a_and_b) {
    kestrin::PayeeRows rows;
    auto read = kestrin::LoadSheetList(input, told, kestrin::sheets::BookReader::kCsv, 0, rows);
    if (auto* error = std::get_if<kestrin::Failure>(&read)) return fail(*error);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      bytes += rows.tin(i).size() + rows.name(i).size() + rows.account(i).size();
    }
    std::printf("rows: %zu, text bytes: %zu\n", rows.size(), bytes);
    return 0;
  }
  auto opened = kestrin::sheets::ReadBook(input, told,
                                          std::get<kestrin::sheets::BookReader>(reader), options);
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) return fail(*error);
  const auto& book = *std::get<std::unique_ptr<kestrin::sheets::Book>>(opened);
  const kestrin::sheets::Sheet& sheet = *book.GetSheet(0);
  if (!chosen) chosen = kestrin::FindListColumns(sheet);
  if (a_and_b) chosen = kestrin::ListColumns{};
  std::size_t bytes = 0;
  const std::vector<std::uint32_t> columns = chosen->ColumnsRead();
  for (std::uint32_t r = 0; r < sheet.EndRow(); ++r) {
    for (const std::uint32_t column : columns) {
      bytes += kestrin::ReadCellText(book, sheet, r, column).size();
    }
  }
  std::printf("rows: %u, text bytes: %zu\n", sheet.EndRow(), bytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Running out of memory is a figure like any other: it is told, not a crash.
  try {
    return LoadSheet(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrin-load-sheet: %s\n", error.what());
    return 1;
  }
}
