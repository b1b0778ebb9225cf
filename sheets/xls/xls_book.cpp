#include "sheets/xls/xls_book.h"

#include <algorithm>

#include "common/text/text.h"
#include "sheets/container/compound_file.h"
#include "sheets/crypto/biff_encryption.h"
#include "sheets/xls/biff_workbook.h"

namespace kestrin::sheets {

std::optional<Failure> XlsBook::Load(const ByteSource& source) { return Load(source, nullptr); }

std::optional<Failure> XlsBook::Load(const ByteSource& source, const CompoundFile* parsed) {
  if (source.size() > options_.max_total_bytes) return TooLarge(options_.max_total_bytes);
  if (parsed != nullptr) return LoadCompound(*parsed);
  std::string signature;
  if (auto failure = source.Append(0, 8, signature)) return failure;
  if (signature == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") {
    auto compound = CompoundFile::Parse(source);
    if (auto* error = std::get_if<Failure>(&compound)) return *error;
    return LoadCompound(std::get<CompoundFile>(compound));
  }
  // BIFF2-4, or a BIFF5-8 stream written without a compound file: the
  // records start the file.
  if (source.size() > kMaxXlsStreamBytes) {
    return Failure{"the workbook is too large (over " + ByteSize(kMaxXlsStreamBytes) + ")"};
  }
  auto whole = source.Whole(options_.max_total_bytes);
  if (auto* error = std::get_if<Failure>(&whole)) return *error;
  return LoadStream(std::string(std::get<std::string_view>(whole)));
}

// Of a compound file only the workbook stream is read, sector by sector.
std::optional<Failure> XlsBook::LoadCompound(const CompoundFile& file) {
  // Excel 97 and later name the stream "Workbook", Excel 5/95 "Book".
  const char* name = file.HasStream("Workbook") ? "Workbook" : "Book";
  if (!file.HasStream(name)) {
    if (file.HasStream("EncryptedPackage")) {
      return Failure{"the workbook is encrypted (password protected)"};
    }
    return Failure{"not an .xls workbook (no workbook stream)"};
  }
  auto read = file.ReadStream(name, std::min(options_.max_total_bytes, kMaxXlsStreamBytes));
  if (auto* error = std::get_if<Failure>(&read)) return *error;
  return LoadStream(std::move(std::get<std::string>(read)));
}

std::optional<Failure> XlsBook::LoadStream(std::string stream) {
  // A password-protected workbook's records are read once decrypted.
  if (auto failure = DecryptWorkbookStream(stream, options_.path, options_)) return failure;
  auto read = ReadBiffWorkbook(stream, options_.columns, &options_);
  if (auto* error = std::get_if<Failure>(&read)) return *error;
  BiffWorkbook& workbook = std::get<BiffWorkbook>(read);
  date_1904_ = workbook.date_1904;
  first_sheet_ = std::move(workbook.sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
