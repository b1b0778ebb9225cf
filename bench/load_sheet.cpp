// Reads a workbook's first sheet as a preparation run does (columns A and B
// of every row as text) without the passes, so that /usr/bin/time shows what
// the sheet reader alone costs.
//   kestrin-load-sheet WORKBOOK
#include <cstdio>
#include <variant>

#include "prepare/sheet_list.h"
#include "sheets/book.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrin-load-sheet WORKBOOK\n");
    return 2;
  }
  kestrin::sheets::LoadOptions options;
  options.columns = 2;
  auto opened = kestrin::sheets::OpenBook(argv[1], options);
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) {
    std::fprintf(stderr, "kestrin-load-sheet: %s: %s\n", argv[1], error->message.c_str());
    return 1;
  }
  const auto& book = *std::get<std::unique_ptr<kestrin::sheets::Book>>(opened);
  const kestrin::sheets::Sheet& sheet = *book.GetSheet(0);
  std::size_t bytes = 0;
  for (std::uint32_t r = 0; r < sheet.EndRow(); ++r) {
    bytes += kestrin::ReadCellText(book, sheet, r, 0).size();
    bytes += kestrin::ReadCellText(book, sheet, r, 1).size();
  }
  std::printf("rows: %u, text bytes: %zu\n", sheet.EndRow(), bytes);
  return 0;
}
