#pragma once

#include "sheets/book.h"

namespace kestrin::sheets {

// An .xls (BIFF8) workbook read through FreeXL, with the cached results of
// formula cells, which FreeXL leaves empty, read from the workbook stream.
class XlsBook : public Book {
 public:
  using Book::Book;
  std::optional<BookError> Load(const std::string& path) override;
};

}  // namespace kestrin::sheets
