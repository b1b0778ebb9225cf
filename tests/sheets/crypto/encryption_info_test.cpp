/*
 * Checks how an EncryptionInfo stream is parsed: which streams are refused, with what sentence,
 * and what is read from a real one. Two builders make well-formed Agile and Standard streams, and
 * each case spoils a single thing in one of them or writes a short stream by hand. The
 * parameterised test compares the refusal's sentence, so a case fails as well when it is refused
 * for another reason. The last tests read a fixture's stream and move the bound on password
 * hashing through the options.
 */
#include "sheets/crypto/encryption_info.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sheets/container/compound_file.h"
#include "support/biff_bytes.h"
#include "support/temp_folder.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::Le16;
using testing::Le32;
using testing::ReadBytes;

// An Agile EncryptionInfo stream whose password key encryptor has these
// attributes changed (or, given as "", left out).
std::string AgileInfo(const std::map<std::string, std::string>& changed = {},
                      const std::string& extra = "") {
  // The defaults agree with each other, so a changed attribute is the one thing wrong. The base64
  // lengths follow the sizes: 24 characters ending in "==" are 16 bytes, a salt or one AES block;
  // 86 letters and "==" are the 64 bytes of a SHA-512; 43 letters and "=" are the 32 bytes of a
  // 256-bit key.
  std::map<std::string, std::string> key = {
      {"spinCount", "100000"},
      {"saltSize", "16"},
      {"blockSize", "16"},
      {"keyBits", "256"},
      {"hashSize", "64"},
      {"cipherAlgorithm", "AES"},
      {"cipherChaining", "ChainingModeCBC"},
      {"hashAlgorithm", "SHA512"},
      {"saltValue", "AAAAAAAAAAAAAAAAAAAAAA=="},
      {"encryptedVerifierHashInput", "AAAAAAAAAAAAAAAAAAAAAA=="},
      {"encryptedVerifierHashValue", std::string(86, 'A') + "=="},
      {"encryptedKeyValue", std::string(43, 'A') + "="},
  };
  // Overwrites a default, or adds the name if there is none, so a misspelt name would leave the
  // default in force.
  for (const auto& [name, value] : changed) key[name] = value;
  std::string attributes;
  for (const auto& [name, value] : key) {
    if (!value.empty()) attributes += " " + name + "=\"" + value + "\"";
  }
  // The version as two 16-bit numbers (4 and 4) and a 32-bit field come before the XML. `extra`
  // lands ahead of the root element, the place where a DOCTYPE must stand. The keyData element is
  // fixed: `changed` reaches only the password's encryptedKey.
  return Le16(4) + Le16(4) + Le32(0x40) + extra +
         "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
         "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
         "<keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" "
         "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" "
         "saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/><keyEncryptors><keyEncryptor "
         "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><p:encryptedKey" +
         attributes + "/></keyEncryptor></keyEncryptors></encryption>";
}

// A Standard EncryptionInfo stream: header of `header_size` bytes with this
// algorithm and key size, then a verifier with this salt size.
std::string StandardInfo(std::uint32_t algorithm = 0x660E, std::uint32_t key_bits = 128,
                         std::uint32_t header_size = 32, std::uint32_t salt_size = 16) {
  // Eight 32-bit fields, 32 bytes in all, which is what the default `header_size` says.
  std::string header = Le32(0x24) + Le32(0) + Le32(algorithm) + Le32(0x8004) + Le32(key_bits) +
                       Le32(0x18) + Le32(0) + Le32(0);
  header.resize(std::max<std::size_t>(header.size(), 32), '\0');
  // Only the salt's size field follows `salt_size`; the bytes behind it stay the same, 4 + 32 + 4
  // + 32 = 72 of them.
  const std::string verifier =
      Le32(salt_size) + std::string(32, 's') + Le32(20) + std::string(32, 'h');
  // `header_size` is written but does not stretch the header. The stream is 12 + 32 + 72 = 116
  // bytes long, so a stated header of 5000 bytes runs past its end.
  return Le16(4) + Le16(2) + Le32(0x24) + Le32(header_size) + header + verifier;
}

// A stream that parses gives "(read)", so a case that should be refused fails with a legible
// difference instead of an exception from std::get.
std::string Refusal(const std::string& stream) {
  auto parsed = ParseEncryptionInfo(stream, LoadOptions{});
  if (const auto* failure = std::get_if<Failure>(&parsed)) return Sentence(*failure);
  return "(read)";
}

// A constant address, set before the suite below copies it into its cases during static
// initialisation.
const char* kDamaged = "the workbook's encryption information is damaged";

// `what` only labels the case in the test's output; `stream` is the input and `reason` the whole
// sentence expected.
struct InfoCase {
  const char* what;
  std::string stream;
  std::string reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InfoCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.what; }

class EncryptionInfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(EncryptionInfoTest, is_refused_with_its_reason) {
  EXPECT_EQ(Refusal(GetParam().stream), GetParam().reason);
}

// Several values sit just beyond a rule. 10000001 spins are one over the default bound, and
// 4294967295 is the largest 32-bit number. A key value of 24 base64 characters decodes to 16 bytes
// where keyBits asks for 32, and "AAAAAAAA" to 6 bytes, less than an AES block. The certificate
// case writes its own XML because AgileInfo always includes a password encryptor. The first 200
// bytes of AgileInfo break off inside the keyData tag.
INSTANTIATE_TEST_SUITE_P(
    encryption_info, EncryptionInfoTest,
    ::testing::Values(
        InfoCase{"cut short", Le16(4), kDamaged},
        InfoCase{"an unknown version", Le16(9) + Le16(9) + Le32(0),
                 "the workbook is encrypted with an unknown kind of encryption (version 9.9), "
                 "which Kestrin does not read"},
        InfoCase{"extensible encryption", Le16(4) + Le16(3) + Le32(0),
                 "the workbook is encrypted with an extensible encryption, which Kestrin does "
                 "not read"},
        InfoCase{"standard encryption with RC4", StandardInfo(0x6801),
                 "the workbook is encrypted with RC4 (Office 2007 standard encryption), which "
                 "Kestrin does not read"},
        InfoCase{"a standard header past the stream", StandardInfo(0x660E, 128, 5000), kDamaged},
        InfoCase{"a standard key of 100 bits", StandardInfo(0x660E, 100), kDamaged},
        InfoCase{"a standard salt of 20 bytes", StandardInfo(0x660E, 128, 32, 20), kDamaged},
        // The spin count is the file's to say: a hostile one could ask for
        // four billion rounds, hours of hashing.
        InfoCase{"more spins than a workbook may ask", AgileInfo({{"spinCount", "10000001"}}),
                 "the workbook asks for its password to be hashed 10,000,001 times, more than "
                 "the 10,000,000 a workbook may (a damaged or hostile file?)"},
        InfoCase{"the most spins a number holds", AgileInfo({{"spinCount", "4294967295"}}),
                 "the workbook asks for its password to be hashed 4,294,967,295 times, more "
                 "than the 10,000,000 a workbook may (a damaged or hostile file?)"},
        InfoCase{"no spin count", AgileInfo({{"spinCount", ""}}), kDamaged},
        InfoCase{"a spin count that is no number", AgileInfo({{"spinCount", "1e6"}}), kDamaged},
        InfoCase{"another cipher", AgileInfo({{"cipherAlgorithm", "DES"}}),
                 "the workbook is encrypted with DES, which Kestrin does not read"},
        InfoCase{"another chaining", AgileInfo({{"cipherChaining", "ChainingModeCFB"}}),
                 "the workbook is encrypted with AES in ChainingModeCFB, which Kestrin does "
                 "not read"},
        InfoCase{"another hash", AgileInfo({{"hashAlgorithm", "RIPEMD-160"}}),
                 "the workbook is encrypted with the hash RIPEMD-160, which Kestrin does not "
                 "read"},
        InfoCase{"a hash size that is not the hash's", AgileInfo({{"hashSize", "20"}}), kDamaged},
        InfoCase{"a key of 512 bits", AgileInfo({{"keyBits", "512"}}), kDamaged},
        InfoCase{"a salt that is not base64", AgileInfo({{"saltValue", "#not base64#"}}), kDamaged},
        InfoCase{"a key shorter than its size",
                 AgileInfo({{"encryptedKeyValue", "AAAAAAAAAAAAAAAAAAAAAA=="}}), kDamaged},
        InfoCase{"a verifier of part of a block",
                 AgileInfo({{"encryptedVerifierHashInput", "AAAAAAAA"}}), kDamaged},
        InfoCase{"certificates only",
                 Le16(4) + Le16(4) + Le32(0x40) +
                     "<encryption><keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" "
                     "hashSize=\"64\" cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" "
                     "hashAlgorithm=\"SHA512\" saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/>"
                     "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/"
                     "2006/keyEncryptor/certificate\"><c:encryptedKey xmlns:c=\"c\"/>"
                     "</keyEncryptor></keyEncryptors></encryption>",
                 "the workbook is encrypted with certificates only, not a password, which "
                 "Kestrin does not read"},
        InfoCase{"entities", AgileInfo({}, "<!DOCTYPE e [<!ENTITY a \"aaaa\">]>"), kDamaged},
        InfoCase{"XML cut short", AgileInfo().substr(0, 200), kDamaged}));

TEST(encryption_info, office_agile_encryption_reads_as_written) {
  const std::string file = ReadBytes(FixturePath("sheets/encrypted-agile.xlsx"));
  auto compound = CompoundFile::Parse(file);
  // Stops here on a failure, since std::get on the wrong alternative would throw.
  ASSERT_TRUE(std::holds_alternative<CompoundFile>(compound));
  auto stream = std::get<CompoundFile>(compound).ReadStream("EncryptionInfo", 1 << 20);
  ASSERT_TRUE(std::holds_alternative<std::string>(stream));
  auto parsed = ParseEncryptionInfo(std::get<std::string>(stream), LoadOptions{});
  ASSERT_TRUE(std::holds_alternative<AgileEncryption>(parsed));
  const auto& agile = std::get<AgileEncryption>(parsed);
  EXPECT_EQ(agile.spin_count, 100000u);
  EXPECT_EQ(agile.password_hash, HashKind::kSha512);
  // Counted in bytes: 32 are the 256 bits of an AES-256 key, and the encrypted key below is just
  // as long, being two whole AES blocks.
  EXPECT_EQ(agile.package_key_bytes, 32u);
  EXPECT_EQ(agile.password_salt.size(), 16u);
  EXPECT_EQ(agile.encrypted_key_value.size(), 32u);
}

TEST(encryption_info, the_spin_bound_is_the_options_own) {
  LoadOptions options;
  // Both counts below are far under the default of 10,000,000, so only this option can refuse one
  // of them. The bound itself is allowed: 1000 is read and 1001 is not.
  options.max_key_rounds = 1000;
  auto parsed = ParseEncryptionInfo(AgileInfo({{"spinCount", "1001"}}), options);
  ASSERT_TRUE(std::holds_alternative<Failure>(parsed));
  EXPECT_TRUE(std::holds_alternative<AgileEncryption>(
      ParseEncryptionInfo(AgileInfo({{"spinCount", "1000"}}), options)));
}

}  // namespace
}  // namespace kestrin::sheets
