#pragma once

#include <string_view>
#include <utility>

#include "sheets/book.h"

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

// The separator a table of text whose first line starts `text` uses: a
// comma, unless that line holds semicolons or tabs and no comma.
char CsvSeparatorOf(std::string_view text);

}  // namespace kestrin::sheets
