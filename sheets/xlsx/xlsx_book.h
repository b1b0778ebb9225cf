#pragma once

#include "sheets/book.h"

namespace kestrin::sheets {

// An .xlsx workbook: the zip package is streamed part by part and its XML
// parsed as it arrives, without building a document tree. A password-protected
// one is its package once decrypted (crypto/encrypted_package.h).
class XlsxBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const ByteSource& source) override;
};

}  // namespace kestrin::sheets
