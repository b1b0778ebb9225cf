#pragma once

#include "sheets/book.h"

namespace kestrin::sheets {

// A .csv list read as a sheet of texts: RFC 4180 quoting (quoted fields,
// doubled quotes, line breaks inside quotes); fields separated by commas, or
// by semicolons or tabs when the first line has them and no comma; UTF-8
// with or without a byte-order mark, otherwise Windows-1252. Every field is
// a text, never a number or a date, so nothing is guessed from its look.
class CsvBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const std::string& path) override;
};

}  // namespace kestrin::sheets
