// The decryption of password-protected workbooks on hostile bytes, without
// the containers around them: the first byte chooses
//   0: an .xlsx's EncryptionInfo (its length in the next two bytes) and
//      EncryptedPackage streams,
//   1: an .xls workbook stream with its FILEPASS record,
// both tried with Excel's default password and then "kestrin", the password
// of the seeds (fuzz/corpus/workbook_encryption, made by
// tests/fixtures/sheets/make_fixtures.py).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "seed_password.h"
#include "sheets/crypto/biff_encryption.h"
#include "sheets/crypto/encrypted_package.h"
#include "sheets/little_endian.h"
#include "sheets/xls/biff_workbook.h"
#include "upload_invariants.h"

namespace {

// Record by record, the headers `decrypted` keeps of `original`: only
// FILEPASS's type may change, and only to the mark the reader passes over.
void CheckHeadersKept(std::string_view original, std::string_view decrypted) {
  using kestrin::sheets::Le16;
  if (original.size() != decrypted.size()) kestrin::fuzz::Violated("the stream changed size", "");
  for (std::size_t at = 0; original.size() - at >= 4;) {
    const std::size_t size = Le16(original.data() + at + 2);
    if (original.compare(at + 2, 2, decrypted.substr(at + 2, 2)) != 0) {
      kestrin::fuzz::Violated("a record length changed", "");
    }
    const std::uint16_t before = Le16(original.data() + at), after = Le16(decrypted.data() + at);
    if (before != after && !(before == 0x002F && after == kestrin::sheets::kDecryptedFilePass)) {
      kestrin::fuzz::Violated("a record type changed", "");
    }
    if (original.size() - at - 4 < size) break;
    at += 4 + size;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  kestrin::fuzz::SeedPassword password;
  kestrin::sheets::LoadOptions options;
  options.passwords = &password;
  options.max_key_rounds = kestrin::fuzz::kFuzzKeyRounds;
  if (data[0] == 0) {
    if (input.size() < 2) return 0;
    const std::size_t info_size = kestrin::sheets::Le16(input.data());
    if (input.size() - 2 < info_size) return 0;
    const std::string package(input.substr(2 + info_size));
    auto decrypted = kestrin::sheets::DecryptPackageStreams(input.substr(2, info_size), package,
                                                            "/fuzz/list.xlsx", options);
    if (const auto* failure = std::get_if<kestrin::Failure>(&decrypted)) {
      if (kestrin::Sentence(*failure).empty())
        kestrin::fuzz::Violated("an error without a reason", "");
    } else if (std::get<std::string>(decrypted).size() + 8 > package.size()) {
      kestrin::fuzz::Violated("a package larger than its stream", "");
    }
  } else if (data[0] == 1) {
    std::string stream(input);
    if (auto failure = kestrin::sheets::DecryptWorkbookStream(stream, "/fuzz/list.xls", options)) {
      if (kestrin::Sentence(*failure).empty())
        kestrin::fuzz::Violated("an error without a reason", "");
      if (stream != input) kestrin::fuzz::Violated("a refused stream was changed", "");
      return 0;
    }
    CheckHeadersKept(input, stream);
    // The decrypted records, garbage or not, go to the reader.
    kestrin::sheets::ReadBiffWorkbook(stream, 2);
  }
  return 0;
}
