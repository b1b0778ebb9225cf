#include "sheets/book.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/failure.h"
#include "common/file_system.h"
#include "common/path_parts.h"
#include "sheets/compound_file.h"
#include "sheets/csv_book.h"
#include "sheets/date_system.h"
#include "sheets/ods_book.h"
#include "sheets/xls_book.h"
#include "sheets/xlsx_book.h"

namespace kestrin::sheets {
namespace {

enum class Signature { kZip, kCompoundFile, kBiff, kOther };

// What the file's first bytes say it is, or why it cannot be opened.
std::variant<Signature, Failure> ReadSignature(const std::string& path) {
  const FileSystem& fs = RealFileSystem();
  const int fd = fs.Open(path.c_str(), O_RDONLY | kOpenNoWait, 0);
  if (fd < 0) return Failure{ErrorText(errno)};
  const auto status = StatusOf(fd);
  if (!status || !status->regular) {
    const bool is_folder = status && status->folder;
    fs.Close(fd);
    return Failure{is_folder ? ErrorText(EISDIR) : "not a regular file"};
  }
  unsigned char head[8] = {};
  const ssize_t got = fs.Read(fd, head, sizeof head);
  const int error = errno;
  fs.Close(fd);
  if (got < 0) return Failure{ErrorText(error)};
  if (got == 0) return Failure{"the file is empty"};
  static constexpr unsigned char kZip[] = {'P', 'K'};
  static constexpr unsigned char kCompound[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (got >= 2 && std::memcmp(head, kZip, 2) == 0) return Signature::kZip;
  if (got == 8 && std::memcmp(head, kCompound, 8) == 0) return Signature::kCompoundFile;
  // Excel 2.x-4.0 files are their records alone, starting with a BOF record.
  if (got >= 4 && head[0] == 0x09 && (head[1] == 0 || head[1] == 2 || head[1] == 4)) {
    return Signature::kBiff;
  }
  return Signature::kOther;
}

std::string LowerExtension(const std::string& path) {
  const std::string name = NameOf(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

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
  const std::string extension = LowerExtension(path);
  if (extension == ".csv") {
    // Any bytes are a list of texts; an empty file is an empty list.
    auto book = std::make_unique<CsvBook>(options);
    if (auto failure = book->Load(path)) return *failure;
    return book;
  }
  if (extension != ".xls" && extension != ".xlsx" && extension != ".ods") {
    return Failure{"not a .csv, .xls, .xlsx or .ods list"};
  }
  auto signature = ReadSignature(path);
  if (auto* error = std::get_if<Failure>(&signature)) return *error;
  const Signature kind = std::get<Signature>(signature);

  std::unique_ptr<Book> book;
  if (extension == ".ods") {
    if (kind == Signature::kCompoundFile) {
      return Failure{"not an .ods workbook (it looks like an .xls workbook)"};
    }
    if (kind != Signature::kZip) return Failure{"not an .ods workbook"};
    book = std::make_unique<OdsBook>(options);
  } else if (extension == ".xlsx") {
    if (kind == Signature::kCompoundFile) {
      // Office keeps a password-protected .xlsx inside a compound file.
      if (CompoundFileHasStream(path, "EncryptedPackage")) {
        return Failure{"the workbook is encrypted (password protected)"};
      }
      return Failure{"not an .xlsx workbook (it looks like an .xls workbook)"};
    }
    if (kind != Signature::kZip) return Failure{"not an .xlsx workbook"};
    book = std::make_unique<XlsxBook>(options);
  } else {
    if (kind == Signature::kZip) {
      return Failure{"not an .xls workbook (it looks like an .xlsx workbook)"};
    }
    if (kind != Signature::kCompoundFile && kind != Signature::kBiff) {
      return Failure{"not an .xls workbook"};
    }
    book = std::make_unique<XlsBook>(options);
  }
  if (auto failure = book->Load(path)) return *failure;
  return book;
}

}  // namespace kestrin::sheets
