#pragma once

#include "sheets/book.h"

namespace kestrin::sheets {

// An .xls workbook: a compound file holding a BIFF5-8 workbook stream, or a
// BIFF2-4 file (or a BIFF5-8 stream some programs write bare), which is the
// stream itself.
class XlsBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const std::string& path) override;
};

}  // namespace kestrin::sheets
