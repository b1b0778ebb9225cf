/*
 * Turns a file's detected kind into a loaded workbook in two steps: ReaderFor picks a reader or a
 * failure, and ReadBook builds that reader's book and loads it. The detected kind leads; the name
 * is consulted for a zip of unclear kind, an empty file and binary bytes. Whichever reader runs,
 * ReadBook gathers the outcome in one book pointer and one optional failure.
 */
#include "sheets/read_book.h"

#include <string>

#include "sheets/crypto/encrypted_package.h"
#include "sheets/csv/csv_book.h"
#include "sheets/html/html_book.h"
#include "sheets/ods/ods_book.h"
#include "sheets/xls/xls_book.h"
#include "sheets/xlsx/xlsx_book.h"

namespace kestrin::sheets {

std::variant<BookReader, Failure> ReaderFor(const FileContent& content, ContentKind named,
                                            std::string_view extension) {
  const bool named_workbook = named != ContentKind::kText;
  switch (content.kind) {
    case ContentKind::kXls:
      return BookReader::kXls;
    case ContentKind::kXlsx:
      return content.encrypted_package ? BookReader::kEncryptedXlsx : BookReader::kXlsx;
    case ContentKind::kOds:
      return BookReader::kOds;
    case ContentKind::kZip:
      // A package whose parts could not tell: the name decides, and the
      // reader says what is wrong with it.
      return named == ContentKind::kOds ? BookReader::kOds : BookReader::kXlsx;
    case ContentKind::kHtml:
      return BookReader::kHtml;
    case ContentKind::kSpreadsheetXml:
      return Failure{
          "the workbook is an Excel 2003 XML spreadsheet, which is not read (save it as .xlsx)"};
    case ContentKind::kText:
      // An empty file without a workbook's name still goes to the CSV reader; only a workbook's
      // name makes emptiness a failure.
      if (content.size == 0 && named_workbook) return Failure{"the file is empty"};
      return BookReader::kCsv;
    case ContentKind::kBinary:
      // Any bytes are a list of texts, as they always were for a .csv.
      if (named_workbook) return Failure{"not an ." + std::string(extension) + " workbook"};
      return BookReader::kCsv;
  }
  return BookReader::kCsv;
}

std::variant<std::unique_ptr<Book>, Failure> ReadBook(const ByteSource& source,
                                                      const FileContent& content, BookReader reader,
                                                      const LoadOptions& options, char separator) {
  // Borrowed from content, which must stay alive while it is used here; null when content holds no
  // compound file.
  const CompoundFile* compound = content.compound ? &*content.compound : nullptr;
  std::unique_ptr<Book> book;
  std::optional<Failure> failure;
  switch (reader) {
    case BookReader::kXls: {
      // Kept as an XlsBook until loaded, because its Load also takes the compound file.
      auto xls = std::make_unique<XlsBook>(options);
      failure = xls->Load(source, compound);
      book = std::move(xls);
      break;
    }
    case BookReader::kEncryptedXlsx: {
      // Decrypted in memory, and read from there.
      if (source.size() > options.max_total_bytes) return TooLarge(options.max_total_bytes);
      auto decrypted = compound != nullptr ? DecryptPackage(*compound, options)
                                           : DecryptPackage(source, options);
      if (auto* refused = std::get_if<Failure>(&decrypted)) return *refused;
      book = std::make_unique<XlsxBook>(options);
      // Loaded inside this case because decrypted ends with it, and the shared call below would
      // pass the still encrypted source.
      failure = book->Load(MemoryBytes(std::get<std::string>(decrypted)));
      break;
    }
    case BookReader::kXlsx:
      book = std::make_unique<XlsxBook>(options);
      break;
    case BookReader::kOds:
      book = std::make_unique<OdsBook>(options);
      break;
    case BookReader::kHtml:
      book = std::make_unique<HtmlBook>(options);
      break;
    case BookReader::kCsv:
      book = std::make_unique<CsvBook>(options, separator);
      break;
  }
  // The two readers excluded here have loaded already; the others were only constructed above.
  if (reader != BookReader::kXls && reader != BookReader::kEncryptedXlsx) {
    failure = book->Load(source);
  }
  // Returning the failure destroys the book, so a partly loaded one never reaches the caller.
  if (failure) return *failure;
  return book;
}

}  // namespace kestrin::sheets
