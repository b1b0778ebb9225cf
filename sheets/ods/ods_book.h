#pragma once

#include <string>
#include <variant>

#include "sheets/book.h"
#include "sheets/container/zip_package.h"

namespace kestrin::sheets {

// An .ods workbook (OpenDocument spreadsheet): its content part is streamed
// from the zip package and parsed as it arrives, within the same bounds as
// an .xlsx.
class OdsBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const ByteSource& source) override;
};

// The package's media type, from its "mimetype" part (a few dozen bytes).
std::variant<std::string, Failure> ReadMediaType(ZipPackage& package);

}  // namespace kestrin::sheets
