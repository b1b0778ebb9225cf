#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

#include "sheets/book.h"
#include "sheets/sheet_row.h"

namespace kestrin::sheets {

// A .csv list read as a sheet of texts: RFC 4180 quoting (quoted fields,
// doubled quotes, line breaks inside quotes); fields separated by commas, or
// by semicolons or tabs when the first line has them and no comma; UTF-8
// with or without a byte-order mark, UTF-16 or UTF-32 (DetectTextEncoding),
// otherwise Windows-1252. Every field is a text, never a number or a date, so
// nothing is guessed from its look.
class CsvBook : public Book {
 public:
  // `separator` between fields, or 0 for the one the first line shows.
  explicit CsvBook(LoadOptions options, char separator = 0)
      : Book(std::move(options)), separator_(separator) {}
  std::optional<Failure> Load(const ByteSource& source) override;

 private:
  char separator_;
};

// How much of a .csv list's file is read at a time: records, quotes and
// characters that a block cuts are read whole once the next has come.
inline constexpr std::size_t kCsvBlockBytes = std::size_t{1} << 20;

// Reads the .csv list `source` holds as CsvBook does, but hands each row to
// `sink` as it is read instead of holding the sheet: the first rows whole and
// the later ones in the columns `options.column_choice` picks (all of them
// without a choice). The row after the last that holds a cell (a sheet's
// EndRow), or why the list cannot be read, the reason alone.
std::variant<std::uint32_t, Failure> ReadCsvRows(const ByteSource& source,
                                                 const LoadOptions& options, char separator,
                                                 RowSink& sink);

// The separator a table of text whose first line starts `text` uses: a
// comma, unless that line holds semicolons or tabs and no comma.
char CsvSeparatorOf(std::string_view text);

}  // namespace kestrin::sheets
