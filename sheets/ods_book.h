#pragma once

#include "sheets/book.h"

namespace kestrin::sheets {

// An .ods workbook (OpenDocument spreadsheet): its content part is streamed
// from the zip package and parsed as it arrives, within the same bounds as
// an .xlsx.
class OdsBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const std::string& path) override;
};

}  // namespace kestrin::sheets
