/*
 * Hands DecryptWorkbookStream hand-built workbook streams and compares the sentence it refuses
 * with, or checks that it changed nothing. The refusal cases differ in the FILEPASS record placed
 * among the globals: an unknown method, a record cut short, a cipher that is not read, or a
 * password that does not match. Passwords come from a scripted source, so no one is asked, and the
 * last test can check that no question was put.
 */
#include "sheets/crypto/biff_encryption.h"

#include <gtest/gtest.h>

#include <string>

#include "common/secrets/password_prompt.h"
#include "support/biff_bytes.h"
#include "support/scripted_passwords.h"

namespace kestrin::sheets {
namespace {

using testing::BiffSheet;
using testing::BiffWorkbookStream;
using testing::CellHead;
using testing::Le16;
using testing::Le32;
using testing::ScriptedPasswords;

constexpr std::uint16_t kFilePass = 0x002F;

// A workbook stream whose globals hold this FILEPASS record.
std::string WithFilePass(const std::string& file_pass, std::uint16_t version = 0x0600) {
  return BiffWorkbookStream(
      {{kFilePass, file_pass}},
      {BiffSheet{0, 0x0010, {{0x0203, CellHead(0, 0, 15) + testing::Le64(1)}}}}, version);
}

// RC4 CryptoAPI's FILEPASS: version 4.2, a header with this algorithm and
// key size, `header_size` long, then a verifier.
std::string CryptoApiFilePass(std::uint32_t algorithm, std::uint32_t key_bits,
                              std::uint32_t header_size = 32) {
  // Eight fields of 4 bytes make 32, the default header_size. Passing another size makes the
  // record lie about its header without changing the header itself.
  std::string header = Le32(0x04) + Le32(0) + Le32(algorithm) + Le32(0x8004) + Le32(key_bits) +
                       Le32(1) + Le32(0) + Le32(0);
  const std::string verifier = Le32(16) + std::string(32, 'v') + Le32(20) + std::string(20, 'h');
  // 14 bytes come before the 32-byte header and the 60-byte verifier, 106 in all. A claimed header
  // of 4,000 bytes thus runs past the record, and cutting to 60 bytes leaves only 14 of the
  // verifier.
  return Le16(1) + Le16(4) + Le16(2) + Le32(0x04) + Le32(header_size) + header + verifier;
}

// Takes the stream by value because decryption works in place. "(decrypted)" equals none of the
// expected reasons, so a stream that is wrongly accepted fails the comparison.
std::string Refusal(std::string stream) {
  ScriptedPasswords passwords({"kestrin"});
  LoadOptions options;
  options.passwords = &passwords;
  auto failure = DecryptWorkbookStream(stream, "/lists/payees.xls", options);
  return failure ? Sentence(*failure) : "(decrypted)";
}

const char* kDamaged = "the workbook's encryption record is damaged";

struct FilePassCase {
  const char* what;
  std::string stream;
  std::string reason;
};

// Prints the label, which keeps the stream's binary bytes out of the test output.
void PrintTo(const FilePassCase& c, std::ostream* out) { *out << c.what; }

class FilePassTest : public ::testing::TestWithParam<FilePassCase> {};

TEST_P(FilePassTest, is_refused_with_its_reason) {
  EXPECT_EQ(Refusal(GetParam().stream), GetParam().reason);
}

// In the newer version the record opens with its method, 0 for XOR or 1 for RC4, and RC4 adds two
// version numbers. The Excel 95 record has no method field and starts with the XOR values
// themselves. RC4 cut short has 4 bytes after the version, where the last case has the full 48 and
// so gets as far as the password.
INSTANTIATE_TEST_SUITE_P(
    biff_encryption, FilePassTest,
    ::testing::Values(
        FilePassCase{"an unknown method", WithFilePass(Le16(2) + std::string(52, '\0')),
                     "the workbook is encrypted with an unknown method, which Kestrin does not "
                     "read"},
        FilePassCase{"an unknown RC4 version", WithFilePass(Le16(1) + Le16(5) + Le16(5)),
                     "the workbook is encrypted with an unknown kind of RC4 (version 5.5), which "
                     "Kestrin does not read"},
        FilePassCase{"RC4 cut short", WithFilePass(Le16(1) + Le16(1) + Le16(1) + "salt"), kDamaged},
        FilePassCase{"XOR cut short", WithFilePass(Le16(0) + Le16(0x1234)), kDamaged},
        FilePassCase{"Excel 95 XOR cut short", WithFilePass(Le16(0x1234), 0x0500), kDamaged},
        FilePassCase{"CryptoAPI with AES", WithFilePass(CryptoApiFilePass(0x6610, 128)),
                     "the workbook is encrypted with a cipher other than RC4, which Kestrin does "
                     "not read"},
        FilePassCase{"CryptoAPI with a 256-bit RC4 key",
                     WithFilePass(CryptoApiFilePass(0x6801, 256)), kDamaged},
        FilePassCase{"CryptoAPI with a header past its record",
                     WithFilePass(CryptoApiFilePass(0x6801, 128, 4000)), kDamaged},
        FilePassCase{"CryptoAPI without its verifier",
                     WithFilePass(CryptoApiFilePass(0x6801, 128).substr(0, 60)), kDamaged},
        // Whatever the file, a password that is not its own asks again,
        // and the prompt's answer ends it.
        FilePassCase{"a password that is not its own",
                     WithFilePass(Le16(1) + Le16(1) + Le16(1) + std::string(48, 'x')),
                     std::string(kNoPasswordGiven)}));

TEST(biff_encryption, a_stream_without_filepass_is_left_as_it_is) {
  // The three-byte stream ends inside the 4-byte head of its first record, and the last one is
  // empty; both must pass through without a failure.
  for (const std::string& stream :
       {BiffWorkbookStream({}, {BiffSheet{}}), BiffWorkbookStream({}, {BiffSheet{}}, 0x0500),
        // FILEPASS counts only among the workbook's globals.
        BiffWorkbookStream({}, {BiffSheet{0, 0x0010, {{kFilePass, Le16(0) + Le32(0)}}}}),
        std::string("\x09\x08\x02"), std::string()}) {
    std::string copy = stream;
    ScriptedPasswords passwords;
    LoadOptions options;
    options.passwords = &passwords;
    // No value means no failure, which alone does not tell a decrypted stream from an untouched
    // one, so the bytes and the questions are checked as well.
    EXPECT_EQ(DecryptWorkbookStream(copy, "/lists/payees.xls", options), std::nullopt);
    EXPECT_EQ(copy, stream);
    EXPECT_TRUE(passwords.questions.empty());
  }
}

}  // namespace
}  // namespace kestrin::sheets
