#include "sheets/xls_book.h"

#include <algorithm>

#include "common/text.h"
#include "sheets/biff_encryption.h"
#include "sheets/biff_workbook.h"
#include "sheets/compound_file.h"

namespace kestrin::sheets {

std::optional<Failure> XlsBook::Load(const std::string& path) {
  auto opened = FileBytes::Open(path, options_.max_total_bytes);
  if (auto* error = std::get_if<Failure>(&opened)) return *error;
  const FileBytes& file = *std::get<std::unique_ptr<FileBytes>>(opened);
  std::string signature;
  if (auto failure = file.Append(0, 8, signature)) return failure;

  // Of a compound file only the workbook stream is read, sector by sector.
  std::string stream;
  if (signature == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") {
    auto parsed = CompoundFile::Parse(file);
    if (auto* error = std::get_if<Failure>(&parsed)) return *error;
    const CompoundFile& compound = std::get<CompoundFile>(parsed);
    // Excel 97 and later name the stream "Workbook", Excel 5/95 "Book".
    const char* name = compound.HasStream("Workbook") ? "Workbook" : "Book";
    if (!compound.HasStream(name)) {
      if (compound.HasStream("EncryptedPackage")) {
        return Failure{"the workbook is encrypted (password protected)"};
      }
      return Failure{"not an .xls workbook (no workbook stream)"};
    }
    auto read = compound.ReadStream(name, std::min(options_.max_total_bytes, kMaxXlsStreamBytes));
    if (auto* error = std::get_if<Failure>(&read)) return *error;
    stream = std::move(std::get<std::string>(read));
  } else {
    // BIFF2-4, or a BIFF5-8 stream written without a compound file: the
    // records start the file.
    if (file.size() > kMaxXlsStreamBytes) {
      return Failure{"the workbook is too large (over " + ByteSize(kMaxXlsStreamBytes) + ")"};
    }
    if (auto failure = file.Append(0, static_cast<std::size_t>(file.size()), stream)) {
      return failure;
    }
  }

  // A password-protected workbook's records are read once decrypted.
  if (auto failure = DecryptWorkbookStream(stream, path, options_)) return failure;
  auto read = ReadBiffWorkbook(stream, options_.columns, &options_);
  if (auto* error = std::get_if<Failure>(&read)) return *error;
  BiffWorkbook& workbook = std::get<BiffWorkbook>(read);
  date_1904_ = workbook.date_1904;
  first_sheet_ = std::move(workbook.sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
