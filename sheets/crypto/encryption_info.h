#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "sheets/book.h"
#include "sheets/crypto/crypto_functions.h"

namespace kestrin::sheets {

// How a password-protected .xlsx is encrypted, from the EncryptionInfo stream
// beside its EncryptedPackage. Office writes one of two kinds.

// Standard encryption (Office 2007): AES in ECB mode, its key from SHA-1
// hashed 50,000 times.
struct StandardEncryption {
  std::uint32_t key_bytes = 16;  // 16, 24 or 32
  std::string salt;
  std::string encrypted_verifier;       // 16 bytes
  std::string encrypted_verifier_hash;  // 32 bytes, a SHA-1 digest and padding
};

// Agile encryption (Office 2010 and later): AES in CBC mode; the password's
// hash, spun as often as the file says, unlocks a random key that encrypts
// the package in 4096-byte segments.
struct AgileEncryption {
  // The package's own key and the hash that makes each segment's IV.
  HashKind package_hash = HashKind::kSha1;
  std::uint32_t package_key_bytes = 16;
  std::string package_salt;
  // The password's key encryptor.
  HashKind password_hash = HashKind::kSha1;
  std::uint32_t password_key_bytes = 16;
  std::uint64_t spin_count = 0;
  std::string password_salt;
  std::string encrypted_verifier_hash_input;
  std::string encrypted_verifier_hash_value;
  std::string encrypted_key_value;
};

// Reads an EncryptionInfo stream; says why it cannot be used: damaged, an
// encryption or algorithm Kestrin does not read, or a key derivation longer
// than the options allow.
std::variant<StandardEncryption, AgileEncryption, Failure> ParseEncryptionInfo(
    std::string_view stream, const LoadOptions& options);

}  // namespace kestrin::sheets
