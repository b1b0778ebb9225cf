#pragma once

#include "sheets/book.h"

namespace kestrin::sheets {

// An .xlsx workbook: the zip package is streamed part by part and its XML
// parsed as it arrives, without building a document tree.
class XlsxBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const std::string& path) override;
};

}  // namespace kestrin::sheets
