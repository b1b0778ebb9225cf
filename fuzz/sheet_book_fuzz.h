#pragma once

// Shared by the .xlsx, .xls, .ods, .csv and web page targets: any bytes as a workbook. The reader
// either says why it cannot read it or yields a sheet whose rows, turned into
// payee rows and run through the passes, keep every row accounted for.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "prepare/prepared_files.h"
#include "prepare/sheet_list.h"
#include "seed_password.h"
#include "sheets/book.h"
#include "sheets/file_content.h"
#include "upload_invariants.h"

namespace kestrin::fuzz {

// Reads the bytes as the file named with `extension` (by its content, as a
// run does), or as `kind` whatever the content when given.
inline int FuzzWorkbook(const std::uint8_t* data, std::size_t size, const char* extension,
                        std::optional<sheets::ContentKind> kind = std::nullopt) {
  static const std::string folder = [] {
    std::string pattern = "/dev/shm/kestrin-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  const std::string path = folder + "/list" + extension;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  // Smaller bounds than a real run, so a bomb is refused well inside the
  // fuzzer's memory limit; the bounds themselves are what is under test.
  sheets::LoadOptions options;
  options.max_part_bytes = std::uint64_t{64} << 20;
  options.max_total_bytes = std::uint64_t{128} << 20;
  SeedPassword password;
  options.passwords = &password;
  options.max_key_rounds = kFuzzKeyRounds;
  sheets::FileContent content;
  if (kind) {
    content.kind = *kind;
    content.size = size;
  }
  auto opened = kind ? sheets::OpenBookAs(path, content, options) : sheets::OpenBook(path, options);
  if (std::holds_alternative<kestrin::Failure>(opened)) {
    if (std::get<kestrin::Failure>(opened).message.empty())
      Violated("an error without a reason", "");
    return 0;
  }
  const auto& book = *std::get<std::unique_ptr<sheets::Book>>(opened);
  const sheets::Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) Violated("a loaded book without a first sheet", "");

  PayeeRows rows;
  for (std::uint32_t row = 1; row < sheet->EndRow() && row < 20000; ++row) {
    const std::string tin = ReadCellText(book, *sheet, row, 0);
    const std::string name = ReadCellText(book, *sheet, row, 1);
    if (!rows.Append({.type = TinTypeFromDashes(tin), .tin = tin, .name = name, .line = row + 1})) {
      Violated("a row refused", "");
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
