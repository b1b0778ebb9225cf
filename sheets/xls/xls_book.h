#pragma once

#include "sheets/book.h"
#include "sheets/container/compound_file.h"

namespace kestrin::sheets {

// An .xls workbook: a compound file holding a BIFF5-8 workbook stream, or a
// BIFF2-4 file (or a BIFF5-8 stream some programs write bare), which is the
// stream itself.
class XlsBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const ByteSource& source) override;
  // The same for a compound file whose directory `parsed` is read already.
  std::optional<Failure> Load(const ByteSource& source, const CompoundFile* parsed);

 private:
  std::optional<Failure> LoadCompound(const CompoundFile& file);
  // Reads the records of the workbook stream.
  std::optional<Failure> LoadStream(std::string stream);
};

}  // namespace kestrin::sheets
