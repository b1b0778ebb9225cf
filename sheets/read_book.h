#pragma once

#include <memory>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/input/byte_source.h"
#include "sheets/book.h"
#include "sheets/file_content.h"

namespace kestrin::sheets {

// The readers a workbook is read with, one a format.
enum class BookReader {
  kXls,
  kXlsx,
  kEncryptedXlsx,  // an .xlsx's package encrypted inside a compound file
  kOds,
  kHtml,
  kCsv,  // text, and any bytes read as text
};

// The reader for a workbook whose bytes are `content` and whose name says it
// holds `named` (kText for any name but a workbook's), `extension` ("xls")
// being that name's: the content decides, the name only between the two zip
// formats when a package's parts could not tell. Any bytes that are no
// workbook are read as a .csv, unless named as a workbook: then, as for an
// Excel 2003 XML spreadsheet, why no reader reads it.
std::variant<BookReader, Failure> ReaderFor(const FileContent& content, ContentKind named,
                                            std::string_view extension);

// The workbook whose bytes `source` holds, read by `reader`, a .csv with
// `separator` between its fields (0: the one its first line shows); or why
// it cannot be read, the reason alone. `content` is what IdentifyContent told
// of the same bytes: what it read to tell is not read again.
std::variant<std::unique_ptr<Book>, Failure> ReadBook(const ByteSource& source,
                                                      const FileContent& content, BookReader reader,
                                                      const LoadOptions& options,
                                                      char separator = 0);

}  // namespace kestrin::sheets
