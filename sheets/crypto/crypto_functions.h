#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/secrets/secret_bytes.h"

struct nettle_hash;

namespace kestrin::sheets {

// The hashes and ciphers the workbook encryptions use, taken from Nettle and
// shaped for them. Every key, key schedule and cipher state lives in
// SecretBytes, so that it is wiped when done.

enum class HashKind { kMd5, kSha1, kSha256, kSha384, kSha512 };

std::size_t DigestSize(HashKind kind);

// A hash over pieces added one after the other; reusable after Finish.
class Hasher {
 public:
  explicit Hasher(HashKind kind);

  std::size_t digest_size() const;
  Hasher& Add(std::string_view bytes);
  Hasher& Add(const SecretBytes& bytes) { return Add(bytes.view()); }
  // A little-endian 32-bit number, as the Office key derivations add a
  // block or round number.
  Hasher& AddLe32(std::uint32_t value);
  // Puts the digest in `out` (whose capacity must hold it), replacing what
  // was there, and starts a new hash.
  void Finish(SecretBytes& out);

 private:
  const nettle_hash* hash_;
  SecretBytes state_;
};

// An AES key of 16, 24 or 32 bytes, set up to decrypt.
class AesDecryption {
 public:
  explicit AesDecryption(std::string_view key);

  // Decrypts `size` bytes, a whole number of 16-byte blocks, in place.
  void Ecb(unsigned char* data, std::size_t size) const;
  // The same in CBC mode; `iv` (16 bytes) is left as the next piece's.
  void Cbc(unsigned char* iv, unsigned char* data, std::size_t size) const;

 private:
  std::size_t key_size_;
  SecretBytes schedule_;
};

// RC4, keyed anew for each block as the .xls encryptions do.
class Rc4 {
 public:
  Rc4();
  void SetKey(std::string_view key);
  // XORs the next `size` bytes of the key stream into `data`.
  void Apply(unsigned char* data, std::size_t size);

 private:
  SecretBytes state_;
};

// Decrypts `size` bytes in place with Blowfish in CFB mode (64-bit
// feedback); `iv` (8 bytes) is left as the next piece's.
void BlowfishCfbDecrypt(std::string_view key, unsigned char* iv, unsigned char* data,
                        std::size_t size);

// PBKDF2 with HMAC-SHA1: `out.size()` bytes from `key` and `salt`.
void Pbkdf2HmacSha1(std::string_view key, std::string_view salt, unsigned iterations,
                    SecretBytes& out);

// The bytes a base64 text stands for (whitespace allowed), or none when it
// is not base64.
std::optional<std::string> DecodeBase64(std::string_view text);

// Whether `size` bytes at `a` and `b` are the same, in a time that does not
// tell where they differ.
bool SameSecretBytes(const void* a, const void* b, std::size_t size);

// `bytes` as the unsigned bytes Nettle takes.
inline const std::uint8_t* Bytes(std::string_view bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

}  // namespace kestrin::sheets
