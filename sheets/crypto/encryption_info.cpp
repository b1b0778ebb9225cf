/*
 * Turns the bytes of an EncryptionInfo stream into a checked StandardEncryption or
 * AgileEncryption, or a Failure that says why not. The version in the first four bytes picks the
 * path: ParseStandard reads little-endian fields, while ParseAgile runs the XML after byte 8
 * through AgileHandler, which gathers attributes into two KeyElements that are checked afterwards.
 * No password is tried here. The decrypting code takes digests and keys of known lengths out of
 * the returned strings, so it depends on the length checks made here.
 */
#include "sheets/crypto/encryption_info.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "sheets/crypto/workbook_password.h"
#include "sheets/little_endian.h"
#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {
namespace {

const Failure kDamaged{"the workbook's encryption information is damaged"};

// `what` lands in the middle of a sentence, so callers pass a noun phrase such as "an unknown
// cipher".
Failure NotRead(const std::string& what) {
  return Failure{"the workbook is encrypted with " + what + ", which Kestrin does not read"};
}

// Algorithm identifiers of the Office CryptoAPI.
constexpr std::uint32_t kAes128 = 0x660E, kAes192 = 0x660F, kAes256 = 0x6610, kRc4 = 0x6801;
constexpr std::uint32_t kSha1 = 0x8004;
constexpr std::uint32_t kFlagAes = 0x20;

std::variant<StandardEncryption, AgileEncryption, Failure> ParseStandard(std::string_view stream) {
  // Version, flags, the header's size, the header, then the verifier.
  if (stream.size() < 12) return kDamaged;
  const std::uint32_t flags = Le32(stream.data() + 4);
  const std::uint32_t header_size = Le32(stream.data() + 8);
  // The lower limit keeps the reads up to header + 20 in bounds; the upper one keeps the
  // verifier's start, 12 + header_size, within the stream. The subtraction cannot wrap, since the
  // stream has at least 12 bytes by now.
  if (header_size < 32 || header_size > stream.size() - 12) return kDamaged;
  const char* header = stream.data() + 12;
  const std::uint32_t algorithm = Le32(header + 8);
  const std::uint32_t hash = Le32(header + 12);
  const std::uint32_t key_bits = Le32(header + 16);
  if (algorithm == kRc4) return NotRead("RC4 (Office 2007 standard encryption)");
  // An algorithm of 0 names no cipher, so it passes as AES only when the flags have kFlagAes set.
  if (algorithm != kAes128 && algorithm != kAes192 && algorithm != kAes256 &&
      !(algorithm == 0 && (flags & kFlagAes) != 0)) {
    return NotRead("an unknown cipher");
  }
  if (hash != 0 && hash != kSha1) return NotRead("an unknown hash");

  StandardEncryption info;
  if (key_bits == 128 || key_bits == 192 || key_bits == 256) {
    info.key_bytes = key_bits / 8;
  } else if (key_bits == 0) {
    // With a key size of 0 the algorithm decides; an algorithm of 0 gets 16 bytes, as kAes128
    // does.
    info.key_bytes = algorithm == kAes256 ? 32 : algorithm == kAes192 ? 24 : 16;
  } else {
    return kDamaged;
  }
  // Salt size, salt, verifier, the verifier hash's size and the hash.
  std::string_view verifier = stream.substr(12 + header_size);
  // These 72 bytes are the salt's size at 0, the salt at 4, the verifier at 20, the hash's size at
  // 36 and the hash at 40. The hash is 20 bytes long but takes 32 when encrypted, because AES
  // works in 16-byte blocks.
  if (verifier.size() < 4 + 16 + 16 + 4 + 32 || Le32(verifier.data()) != 16) return kDamaged;
  info.salt = verifier.substr(4, 16);
  info.encrypted_verifier = verifier.substr(20, 16);
  if (Le32(verifier.data() + 36) != 20) return kDamaged;
  info.encrypted_verifier_hash = verifier.substr(40, 32);
  return info;
}

// The whole text must be a decimal number that fits 64 bits. A missing attribute, an empty one,
// "16 " or an overflowing number all give none, which the checks later report as damage.
std::optional<std::uint64_t> Count(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc() || stop != end || stop == text) return std::nullopt;
  return value;
}

// One of the elements that say how a key is made and used: the package's
// keyData, or the password's encryptedKey.
struct KeyElement {
  // Tells an element that is absent from one whose attributes are missing or malformed; the two
  // lead to different failures for the password.
  bool seen = false;
  std::string cipher, chaining, hash_name;
  std::optional<std::uint64_t> block_size, key_bits, hash_size, spin_count;
  std::optional<std::string> salt, verifier_input, verifier_value, key_value;
};

// Only collects: nothing is judged while the XML is parsed, so that ParseAgile can choose the
// failure once both elements are known. The first keyData and the first encryptedKey of a password
// encryptor win; later ones are ignored.
class AgileHandler final : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override {
    if (name == "keyEncryptor") {
      const char* uri = FindAttribute(attributes, "uri");
      // Encryptors of other kinds, such as certificates, have an encryptedKey too. This flag keeps
      // theirs from being taken for the password's.
      in_password_encryptor_ =
          uri != nullptr && std::string_view(uri).ends_with("/keyEncryptor/password");
    } else if (name == "keyData" && !package.seen) {
      Read(attributes, package);
    } else if (name == "encryptedKey" && in_password_encryptor_ && !password.seen) {
      Read(attributes, password);
    }
  }
  void End(std::string_view name) override {
    if (name == "keyEncryptor") in_password_encryptor_ = false;
  }

  KeyElement package, password;

 private:
  static std::optional<std::string> Decoded(const char** attributes, std::string_view name) {
    const char* text = FindAttribute(attributes, name);
    return text != nullptr ? DecodeBase64(text) : std::nullopt;
  }
  static void Read(const char** attributes, KeyElement& key) {
    key.seen = true;
    const auto text = [&](std::string_view name) {
      const char* value = FindAttribute(attributes, name);
      return std::string(value != nullptr ? value : "");
    };
    key.cipher = text("cipherAlgorithm");
    key.chaining = text("cipherChaining");
    key.hash_name = text("hashAlgorithm");
    key.block_size = Count(FindAttribute(attributes, "blockSize"));
    key.key_bits = Count(FindAttribute(attributes, "keyBits"));
    key.hash_size = Count(FindAttribute(attributes, "hashSize"));
    key.spin_count = Count(FindAttribute(attributes, "spinCount"));
    key.salt = Decoded(attributes, "saltValue");
    key.verifier_input = Decoded(attributes, "encryptedVerifierHashInput");
    key.verifier_value = Decoded(attributes, "encryptedVerifierHashValue");
    key.key_value = Decoded(attributes, "encryptedKeyValue");
  }

  bool in_password_encryptor_ = false;
};

// The XML after the version and reserved fields, as the one part of a package.
class XmlInMemory final : public ZipPackage {
 public:
  // Keeps a view, not a copy, so the bytes must outlive this object.
  explicit XmlInMemory(std::string_view xml) : xml_(xml) {}
  bool Has(const std::string&) const override { return true; }
  std::optional<Failure> Stream(const std::string&, const BufferFor& buffer,
                                const Consumer& consume) override {
    // Hands over the whole text as one piece, then a piece of 0 bytes to mark the end. A buffer is
    // asked for before each call to `consume`, the last one included.
    char* into = buffer(xml_.size());
    if (into == nullptr) return Failure{"out of memory"};
    std::memcpy(into, xml_.data(), xml_.size());
    if (auto failure = consume(xml_.size())) return failure;
    if (buffer(1) == nullptr) return Failure{"out of memory"};
    return consume(0);
  }

 private:
  std::string_view xml_;
};

// The key's hash and sizes, checked against what AES and the hash allow.
std::optional<Failure> CheckKey(const KeyElement& key, HashKind& hash, std::uint32_t& key_bytes) {
  if (key.cipher != "AES") return NotRead(key.cipher.empty() ? "an unnamed cipher" : key.cipher);
  if (key.chaining != "ChainingModeCBC") return NotRead("AES in " + key.chaining);
  if (key.hash_name == "SHA1" || key.hash_name == "SHA-1") {
    hash = HashKind::kSha1;
  } else if (key.hash_name == "SHA256") {
    hash = HashKind::kSha256;
  } else if (key.hash_name == "SHA384") {
    hash = HashKind::kSha384;
  } else if (key.hash_name == "SHA512") {
    hash = HashKind::kSha512;
  } else if (key.hash_name == "MD5") {
    hash = HashKind::kMd5;
  } else {
    return NotRead("the hash " + key.hash_name);
  }
  // An empty optional equals no number, so a missing or malformed blockSize or hashSize fails here
  // as well. For SHA512 the hash size must be 64; the salt may have any length but zero.
  if (key.block_size != 16u || !key.key_bits ||
      (*key.key_bits != 128 && *key.key_bits != 192 && *key.key_bits != 256) ||
      key.hash_size != DigestSize(hash) || !key.salt || key.salt->empty()) {
    return kDamaged;
  }
  key_bytes = static_cast<std::uint32_t>(*key.key_bits / 8);
  return std::nullopt;
}

// `at_least` is what the decrypting code will use of the value. For a 20-byte SHA-1 digest the two
// conditions together require 32 bytes, the next whole block.
bool WholeBlocks(const std::optional<std::string>& bytes, std::size_t at_least) {
  return bytes && bytes->size() >= at_least && bytes->size() % 16 == 0;
}

std::variant<StandardEncryption, AgileEncryption, Failure> ParseAgile(std::string_view stream,
                                                                      const LoadOptions& options) {
  // Needs a stream of at least 8 bytes, which ParseEncryptionInfo has checked; a shorter one would
  // make substr throw.
  XmlInMemory xml(stream.substr(8));
  AgileHandler handler;
  if (auto failure = ParseXmlPart(xml, "EncryptionInfo", handler)) return kDamaged;
  if (!handler.package.seen) return kDamaged;
  if (!handler.password.seen) return NotRead("certificates only, not a password");

  AgileEncryption info;
  if (auto failure = CheckKey(handler.package, info.package_hash, info.package_key_bytes)) {
    return *failure;
  }
  // The password's key may use another hash and key size than the package's, so each element is
  // checked by itself.
  if (auto failure = CheckKey(handler.password, info.password_hash, info.password_key_bytes)) {
    return *failure;
  }
  const KeyElement& password = handler.password;
  if (!password.spin_count) return kDamaged;
  // The file chooses the spin count, and each password tried costs that many hashes, so the count
  // is held to the options before any hashing starts.
  if (auto failure = CheckKeyRounds(*password.spin_count, options)) return *failure;
  const std::size_t digest = DigestSize(info.password_hash);
  // The key value is measured against the package's key size, not the password's, because the
  // package key is what it decrypts to.
  if (!WholeBlocks(password.verifier_input, 16) || !WholeBlocks(password.verifier_value, digest) ||
      !WholeBlocks(password.key_value, info.package_key_bytes)) {
    return kDamaged;
  }
  info.spin_count = *password.spin_count;
  info.package_salt = *handler.package.salt;
  info.password_salt = *password.salt;
  info.encrypted_verifier_hash_input = *password.verifier_input;
  info.encrypted_verifier_hash_value = *password.verifier_value;
  info.encrypted_key_value = *password.key_value;
  return info;
}

}  // namespace

std::variant<StandardEncryption, AgileEncryption, Failure> ParseEncryptionInfo(
    std::string_view stream, const LoadOptions& options) {
  if (stream.size() < 8) return kDamaged;
  // The version is two little-endian 16-bit numbers, major first: the bytes 04 00 04 00 are
  // version 4.4, Agile encryption. For the other kinds the minor number decides, and several major
  // ones are accepted.
  const std::uint16_t major = Le16(stream.data()), minor = Le16(stream.data() + 2);
  if (major == 4 && minor == 4) return ParseAgile(stream, options);
  if ((major == 2 || major == 3 || major == 4) && minor == 2) return ParseStandard(stream);
  if ((major == 3 || major == 4) && minor == 3) return NotRead("an extensible encryption");
  return NotRead("an unknown kind of encryption (version " + std::to_string(major) + "." +
                 std::to_string(minor) + ")");
}

}  // namespace kestrin::sheets
