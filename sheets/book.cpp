#include "sheets/book.h"

#include <algorithm>

#include "common/message_sink.h"
#include "common/system/path_parts.h"
#include "sheets/csv/csv_book.h"
#include "sheets/date_system.h"
#include "sheets/file_content.h"
#include "sheets/html/html_book.h"
#include "sheets/ods/ods_book.h"
#include "sheets/xls/xls_book.h"
#include "sheets/xlsx/xlsx_book.h"

namespace kestrin::sheets {

std::optional<Failure> TellRead(const LoadOptions& options, std::uint64_t done,
                                std::uint64_t total) {
  if (options.progress == nullptr) return std::nullopt;
  options.progress->InputRead(done, total);
  if (options.progress->CancelRequested()) return Cancellation();
  return std::nullopt;
}

namespace {

std::string LowerExtension(const std::string& path) {
  const std::string name = NameOf(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool NamesWorkbook(const std::string& extension) {
  return extension == ".xls" || extension == ".xlsx" || extension == ".ods";
}

// The reader for the content; null with `refusal` set when there is none.
std::unique_ptr<Book> BookFor(const std::string& path, const FileContent& content,
                              const LoadOptions& options, char separator,
                              std::optional<Failure>& refusal) {
  const std::string extension = LowerExtension(path);
  switch (content.kind) {
    case ContentKind::kXls:
      return std::make_unique<XlsBook>(options);
    case ContentKind::kXlsx:
      return std::make_unique<XlsxBook>(options);
    case ContentKind::kOds:
      return std::make_unique<OdsBook>(options);
    case ContentKind::kZip:
      // A package whose parts could not tell: the name decides, and the
      // reader says what is wrong with it.
      if (extension == ".ods") return std::make_unique<OdsBook>(options);
      return std::make_unique<XlsxBook>(options);
    case ContentKind::kHtml:
      return std::make_unique<HtmlBook>(options);
    case ContentKind::kSpreadsheetXml:
      refusal = Failure{
          "the workbook is an Excel 2003 XML spreadsheet, which is not read (save it as .xlsx)"};
      return nullptr;
    case ContentKind::kText:
      if (content.size == 0 && NamesWorkbook(extension)) {
        refusal = Failure{"the file is empty"};
        return nullptr;
      }
      return std::make_unique<CsvBook>(options, separator);
    case ContentKind::kBinary:
      if (NamesWorkbook(extension)) {
        refusal = Failure{"not an " + extension + " workbook"};
        return nullptr;
      }
      // Any bytes are a list of texts, as they always were for a .csv.
      return std::make_unique<CsvBook>(options, separator);
  }
  return nullptr;
}

}  // namespace

Failure ReasonAlone(const Failure& failure, const std::string&) {
  return Failure{.reason = failure.reason, .cancelled = failure.cancelled};
}

const Sheet* Book::GetSheet(int index) const {
  return index == 0 && first_sheet_ ? &*first_sheet_ : nullptr;
}

bool Book::SplitDate(double value, int* year, int* month, int* day) const {
  const auto split = SplitSerialDate(value, date_1904_);
  if (!split) return false;
  *year = split->year;
  *month = split->month;
  *day = split->day;
  return true;
}

std::variant<std::unique_ptr<Book>, Failure> OpenBook(const std::string& path,
                                                      const LoadOptions& options) {
  auto content = IdentifyFile(path, options);
  if (auto* failure = std::get_if<Failure>(&content)) return *failure;
  return OpenBookAs(path, std::get<FileContent>(content), options);
}

std::variant<std::unique_ptr<Book>, Failure> OpenBookAs(const std::string& path,
                                                        const FileContent& content,
                                                        const LoadOptions& options,
                                                        char separator) {
  std::optional<Failure> refusal;
  std::unique_ptr<Book> book = BookFor(path, content, options, separator, refusal);
  if (!book) return *refusal;
  if (auto failure = book->Load(path)) return *failure;
  return book;
}

}  // namespace kestrin::sheets
