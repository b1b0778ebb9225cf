#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "sheets/book.h"
#include "sheets/container/zip_package.h"
#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

// How one part of a password-protected OpenDocument package is encrypted, as
// its manifest says: the part is deflated, then encrypted with a key made by
// PBKDF2 from a hash of the password.
struct OdfEncryptedPart {
  std::string algorithm;       // e.g. "http://www.w3.org/2001/04/xmlenc#aes256-cbc"
  std::string iv;              // base64 as written
  std::string start_key_hash;  // e.g. "http://www.w3.org/2000/09/xmldsig#sha256"; "" is SHA-1
  std::string key_derivation;  // "PBKDF2"
  std::string key_size;        // "" is 16 bytes
  std::string iteration_count;
  std::string salt;
  std::string checksum_type;  // e.g. "SHA1/1K"
  std::string checksum;
};

// Reads META-INF/manifest.xml for how the content part, the one part read,
// is encrypted.
class OdfManifestHandler final : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;

  // How content.xml is encrypted; null when it is not.
  const OdfEncryptedPart* content() const { return content_ ? &*content_ : nullptr; }
  // How the first other encrypted part is; null when there is none. Newer
  // LibreOffice encrypts the whole package as one part beside an empty
  // shell, leaving no content.xml.
  const OdfEncryptedPart* other() const { return other_ ? &*other_ : nullptr; }

 private:
  bool in_content_ = false;
  OdfEncryptedPart* filling_ = nullptr;  // the encryption data being read
  std::optional<OdfEncryptedPart> content_, other_;
};

// Why a package whose parts are encrypted in a way Kestrin does not read is
// refused, naming the cipher and key derivation.
Failure UnreadOdfEncryption(const OdfEncryptedPart& part);

// The package with its encrypted content part readable: decrypted with the
// password the options' prompt gives for `path` (told when one was wrong),
// then inflated as it streams, within the options' bounds. Says why not: no
// password, a wrong one, an encryption Kestrin does not read, a damaged part.
// `package` must outlive the result.
std::variant<std::unique_ptr<ZipPackage>, Failure> UnlockOdfContent(
    ZipPackage& package, const OdfManifestHandler& manifest, const std::string& path,
    const LoadOptions& options);

}  // namespace kestrin::sheets
