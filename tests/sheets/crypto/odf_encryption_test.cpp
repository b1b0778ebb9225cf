/*
 * Checks how an encrypted .ods is refused or read, by opening whole files rather than calling the
 * decryption directly. A builder writes a small package whose manifest claims encryption, and each
 * parameterised case changes one attribute of that manifest and expects one sentence. The other
 * tests cover a package encrypted as a single part, what the password prompt is told after a wrong
 * answer, and the size bound on decrypted content. Passwords come from a script, so nothing waits
 * for a person.
 */
#include "sheets/crypto/odf_encryption.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/secrets/password_prompt.h"
#include "support/book_opening.h"
#include "support/scripted_passwords.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::ReadBytes;
using testing::RefusalOf;
using testing::ScriptedPasswords;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteZip;

// An .ods whose content.xml is `content` and whose manifest says it is
// encrypted as LibreOffice does (AES-256), with these attributes changed
// (or, given as "", left out).
std::string EncryptedOds(const TempFolder& folder,
                         const std::map<std::string, std::string>& changed = {},
                         const std::string& content = std::string(64, 'c')) {
  // These defaults get as far as asking for the password, so a changed attribute alone explains an
  // earlier refusal. The sizes belong together: a 32-byte checksum as SHA-256 gives, a 16-byte
  // initialisation vector for AES in CBC mode, and a key-size of 32 bytes for AES-256.
  std::map<std::string, std::string> values = {
      {"checksum-type", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0#sha256-1k"},
      {"checksum", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
      {"algorithm-name", "http://www.w3.org/2001/04/xmlenc#aes256-cbc"},
      {"initialisation-vector", "AAAAAAAAAAAAAAAAAAAAAA=="},
      {"start-key-generation-name", "http://www.w3.org/2000/09/xmldsig#sha256"},
      {"key-derivation-name", "PBKDF2"},
      {"key-size", "32"},
      {"iteration-count", "1000"},
      {"salt", "AAAAAAAAAAAAAAAAAAAAAA=="},
  };
  for (const auto& [name, value] : changed) values[name] = value;
  // Adds the "manifest:" prefix, so the map's keys are written without it. An empty value drops
  // the attribute altogether instead of writing it empty.
  const auto attribute = [&](const std::string& name) {
    return values[name].empty() ? std::string() : " manifest:" + name + "=\"" + values[name] + "\"";
  };
  // The encryption-data hangs on the content.xml entry, so that part alone is declared encrypted.
  const std::string manifest =
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
      "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/"
      "vnd.oasis.opendocument.spreadsheet\"/>"
      "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">"
      "<manifest:encryption-data" +
      attribute("checksum-type") + attribute("checksum") + "><manifest:algorithm" +
      attribute("algorithm-name") + attribute("initialisation-vector") +
      "/><manifest:start-key-generation" + attribute("start-key-generation-name") +
      "/><manifest:key-derivation" + attribute("key-derivation-name") + attribute("key-size") +
      attribute("iteration-count") + attribute("salt") +
      "/></manifest:encryption-data></manifest:file-entry></manifest:manifest>";
  // `content` is stored as given, never encrypted. The default 64 bytes are four whole AES blocks,
  // so their length gives no ground for refusal.
  WriteZip(folder / "e.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                              {"META-INF/manifest.xml", manifest},
                              {"content.xml", content}});
  return folder / "e.ods";
}

// Takes the options by value because they are made to point at a local `passwords`, which ends
// with this call. The script holds one answer, so a second question goes unanswered.
std::string Refusal(const std::string& path, LoadOptions options = {}) {
  ScriptedPasswords passwords({"kestrin"});
  options.passwords = &passwords;
  return RefusalOf(path, options);
}

const char* kDamaged = "the workbook's encryption information is damaged";

// `changed` goes straight to EncryptedOds; an empty map leaves the well-formed manifest as it is.
struct ManifestCase {
  const char* what;
  std::map<std::string, std::string> changed;
  std::string reason;
};

// Names the case in GoogleTest's output; it is found through the namespace of ManifestCase.
void PrintTo(const ManifestCase& c, std::ostream* out) { *out << c.what; }

class ManifestTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestTest, is_refused_with_its_reason) {
  // EncryptedOds always writes "e.ods", so each case gets a folder of its own.
  TempFolder folder;
  EXPECT_EQ(Refusal(EncryptedOds(folder, GetParam().changed)), GetParam().reason);
}

// Refusals name an algorithm by the tail of its identifier: "aes256-gcm" is what follows the "#",
// and "argon2id" what follows the last ":". The wrong sizes are short ones: "AAAAAAAAAAA=" decodes
// to 8 bytes where the vector needs 16, and "AAAA" to 3 where the checksum needs 32. A key-size of
// 16 would suit AES-128, not the AES-256 the manifest names.
INSTANTIATE_TEST_SUITE_P(
    odf_encryption, ManifestTest,
    ::testing::Values(
        ManifestCase{"more rounds than a workbook may ask",
                     {{"iteration-count", "20000000"}},
                     "the workbook asks for its password to be hashed 20,000,000 times, more "
                     "than the 10,000,000 a workbook may (a damaged or hostile file?)"},
        ManifestCase{"no rounds", {{"iteration-count", "0"}}, kDamaged},
        ManifestCase{"rounds that are no number", {{"iteration-count", "many"}}, kDamaged},
        ManifestCase{"AES-GCM, as later LibreOffice writes",
                     {{"algorithm-name", "http://www.w3.org/2009/xmlenc11#aes256-gcm"}},
                     "the workbook is encrypted with aes256-gcm, which Kestrin does not read"},
        ManifestCase{"Argon2",
                     {{"key-derivation-name",
                       "urn:org:documentfoundation:names:experimental:office:manifest:argon2id"}},
                     "the workbook is encrypted with argon2id, which Kestrin does not read"},
        ManifestCase{"another start key hash",
                     {{"start-key-generation-name", "http://www.w3.org/2001/04/xmlenc#sha512"}},
                     "the workbook is encrypted with sha512 (the password's hash), which Kestrin "
                     "does not read"},
        ManifestCase{
            "an IV of the wrong size", {{"initialisation-vector", "AAAAAAAAAAA="}}, kDamaged},
        ManifestCase{"no salt", {{"salt", ""}}, kDamaged},
        ManifestCase{"a key too short for AES-256", {{"key-size", "16"}}, kDamaged},
        ManifestCase{"a checksum of the wrong size", {{"checksum", "AAAA"}}, kDamaged},
        // Bytes no password opens: the prompt is asked again until it gives up.
        ManifestCase{"content no password opens", {}, std::string(kNoPasswordGiven)}));

// Newer LibreOffice encrypts the whole package into one part and leaves an
// empty shell around it: no content.xml to read.
TEST(odf_encryption, a_package_encrypted_whole_is_refused_naming_its_encryption) {
  TempFolder folder;
  // Neither the cipher nor the key derivation is one Kestrin reads, so the sentence expected below
  // has to name both.
  const std::string manifest =
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
      "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/"
      "vnd.oasis.opendocument.spreadsheet\"/>"
      "<manifest:file-entry manifest:full-path=\"encrypted-package\" manifest:media-type=\"\">"
      "<manifest:encryption-data><manifest:algorithm manifest:algorithm-name=\"http://"
      "www.w3.org/2009/xmlenc11#aes256-gcm\" manifest:initialisation-vector=\"AAAAAAAAAAAAAAAA\"/>"
      "<manifest:start-key-generation manifest:start-key-generation-name=\"http://www.w3.org/"
      "2000/09/xmldsig#sha256\"/><manifest:key-derivation manifest:key-derivation-name=\"urn:"
      "org:documentfoundation:names:experimental:office:manifest:argon2id\"/>"
      "</manifest:encryption-data></manifest:file-entry></manifest:manifest>";
  WriteZip(folder / "e.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                              {"META-INF/manifest.xml", manifest},
                              {"encrypted-package", std::string(64, 'e')}});
  EXPECT_EQ(Refusal(folder / "e.ods"),
            "the workbook is encrypted with aes256-gcm and argon2id, which Kestrin does not read");
  // Without any encryption, a package with no content part is no workbook.
  WriteZip(folder / "e.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}});
  // The same folder and name as before, now holding the mimetype alone, so the missing content is
  // reported and no encryption is mentioned.
  EXPECT_EQ(Refusal(folder / "e.ods"), "not an .ods workbook (no content part)");
}

TEST(odf_encryption, a_wrong_password_is_told_to_the_prompt) {
  TempFolder folder;
  // One answer for two questions: "kestrin" fails on the made-up content, the prompt is asked
  // again, and the script has nothing left, which ends in kNoPasswordGiven.
  ScriptedPasswords passwords({"kestrin"});
  LoadOptions options;
  options.passwords = &passwords;
  EXPECT_EQ(RefusalOf(EncryptedOds(folder), options), kNoPasswordGiven);
  // Has to hold before the two questions are indexed.
  ASSERT_EQ(passwords.questions.size(), 2u);
  EXPECT_FALSE(passwords.questions[0].wrong_before);
  EXPECT_TRUE(passwords.questions[1].wrong_before);
}

TEST(odf_encryption, decrypted_content_is_held_to_the_part_bound) {
  TempFolder folder;
  // A real fixture is needed here, since the bound is met only once the content has been decrypted
  // and is being inflated.
  WriteBytes(folder / "e.ods", ReadBytes(FixturePath("sheets/encrypted.ods")));
  LoadOptions options;
  // Above the manifest's 4,516 bytes and the encrypted part's 1,904, below
  // the 4,839 that part inflates to.
  options.max_part_bytes = 4700;
  EXPECT_EQ(Refusal(folder / "e.ods", options),
            "part \"content.xml\" expands to over 4,700 bytes (a zip bomb?)");
}

}  // namespace
}  // namespace kestrin::sheets
