/*
 * Wraps Nettle's hashes, ciphers, key derivation, base64 decoding and constant-time comparison for
 * the workbook decryption code. Nettle's hash, cipher and HMAC contexts are placed as raw bytes in
 * SecretBytes buffers, which are first given their full size and then viewed as the context type
 * that the key or hash calls for. Ciphers work in place on the caller's data, and a key must be
 * set before any data is processed.
 */
#include "sheets/crypto/crypto_functions.h"

#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/base64.h>
#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/cfb.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/nettle-meta.h>
#include <nettle/pbkdf2.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>

namespace kestrin::sheets {
namespace {

const nettle_hash* HashOf(HashKind kind) {
  switch (kind) {
    case HashKind::kMd5:
      return &nettle_md5;
    case HashKind::kSha1:
      return &nettle_sha1;
    case HashKind::kSha256:
      return &nettle_sha256;
    case HashKind::kSha384:
      return &nettle_sha384;
    case HashKind::kSha512:
      break;
  }
  return &nettle_sha512;
}

// A Nettle context placed in SecretBytes.
template <typename Context>
Context* ContextIn(SecretBytes& bytes) {
  // `bytes` must already be as large as Context, and each later call must name the same Context
  // type that the setup call filled in.
  return std::launder(reinterpret_cast<Context*>(bytes.data()));
}
template <typename Context>
const Context* ContextIn(const SecretBytes& bytes) {
  return std::launder(reinterpret_cast<const Context*>(bytes.data()));
}

}  // namespace

std::size_t DigestSize(HashKind kind) { return HashOf(kind)->digest_size; }

// `hash_` is declared before `state_` in the class and so is set first; the buffer's capacity is
// read through it.
Hasher::Hasher(HashKind kind) : hash_(HashOf(kind)), state_(hash_->context_size) {
  state_.Resize(hash_->context_size);
  hash_->init(state_.data());
}

std::size_t Hasher::digest_size() const { return hash_->digest_size; }

// Pieces run together with no separator: adding "ab" and then "c" hashes the same as adding "abc".
Hasher& Hasher::Add(std::string_view bytes) {
  hash_->update(state_.data(), bytes.size(), Bytes(bytes));
  return *this;
}

// The bytes are laid out by hand, so the result does not depend on the machine's byte order:
// 0x0102 is added as 02 01 00 00.
Hasher& Hasher::AddLe32(std::uint32_t value) {
  const unsigned char le[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  hash_->update(state_.data(), sizeof le, le);
  return *this;
}

// `out` may be a buffer that was itself added before, as in the RC4 key derivation, because Add
// has already taken in its bytes.
void Hasher::Finish(SecretBytes& out) {
  // A buffer too small for the digest is a fault in the caller, not in a file.
  if (!out.Resize(hash_->digest_size)) std::abort();
  // Nettle starts the next hash itself once a digest is taken.
  hash_->digest(state_.data(), hash_->digest_size, out.data());
}

// The buffer has room for the AES-256 context, the largest of the three. `key_size_` is kept
// because Ecb and Cbc must pick the context type that was set up here.
AesDecryption::AesDecryption(std::string_view key)
    : key_size_(key.size()), schedule_(sizeof(aes256_ctx)) {
  schedule_.Resize(sizeof(aes256_ctx));
  switch (key_size_) {
    case 16:
      aes128_set_decrypt_key(ContextIn<aes128_ctx>(schedule_), Bytes(key));
      break;
    case 24:
      aes192_set_decrypt_key(ContextIn<aes192_ctx>(schedule_), Bytes(key));
      break;
    default:
      assert(key_size_ == 32);
      // Nettle's function takes no length and reads 32 bytes, so the key must have that many.
      aes256_set_decrypt_key(ContextIn<aes256_ctx>(schedule_), Bytes(key));
      break;
  }
}

void AesDecryption::Ecb(unsigned char* data, std::size_t size) const {
  switch (key_size_) {
    case 16:
      aes128_decrypt(ContextIn<aes128_ctx>(schedule_), size, data, data);
      break;
    case 24:
      aes192_decrypt(ContextIn<aes192_ctx>(schedule_), size, data, data);
      break;
    default:
      aes256_decrypt(ContextIn<aes256_ctx>(schedule_), size, data, data);
      break;
  }
}

// The generic CBC routine takes the cipher as an untyped function, hence the casts; the function
// chosen must match the schedule. Because `iv` carries over, two calls of 16 bytes give the same
// result as one of 32.
void AesDecryption::Cbc(unsigned char* iv, unsigned char* data, std::size_t size) const {
  nettle_cipher_func* decrypt =
      key_size_ == 16   ? reinterpret_cast<nettle_cipher_func*>(aes128_decrypt)
      : key_size_ == 24 ? reinterpret_cast<nettle_cipher_func*>(aes192_decrypt)
                        : reinterpret_cast<nettle_cipher_func*>(aes256_decrypt);
  // Nettle decrypts CBC in place.
  cbc_decrypt(schedule_.data(), decrypt, AES_BLOCK_SIZE, iv, size, data, data);
}

Rc4::Rc4() : state_(sizeof(arcfour_ctx)) { state_.Resize(sizeof(arcfour_ctx)); }

// Replaces the whole state, so the key stream starts again from its first byte. Rc4Blocks counts
// on this when it moves to another block.
void Rc4::SetKey(std::string_view key) {
  arcfour_set_key(ContextIn<arcfour_ctx>(state_), key.size(), Bytes(key));
}

// Each call continues the key stream where the last one stopped, so 10 bytes and then 20 equal one
// call of 30.
void Rc4::Apply(unsigned char* data, std::size_t size) {
  arcfour_crypt(ContextIn<arcfour_ctx>(state_), size, data, data);
}

void BlowfishCfbDecrypt(std::string_view key, unsigned char* iv, unsigned char* data,
                        std::size_t size) {
  SecretBytes schedule(sizeof(blowfish_ctx));
  schedule.Resize(sizeof(blowfish_ctx));
  // A weak key is still the key the file was written with.
  blowfish_set_key(ContextIn<blowfish_ctx>(schedule), key.size(), Bytes(key));
  // CFB runs the block cipher forwards in both directions, so the encrypt function is right here.
  // Only the last piece may have a size that is not a multiple of 8, since the next `iv` needs a
  // whole block.
  cfb_decrypt(schedule.data(), reinterpret_cast<nettle_cipher_func*>(blowfish_encrypt),
              BLOWFISH_BLOCK_SIZE, iv, size, data, data);
}

// The caller sets the length by resizing `out` beforehand, unlike Hasher::Finish, which sets it
// itself. For 32 bytes, two 20-byte digests are made and the second is cut to 12. `iterations`
// must be at least 1.
void Pbkdf2HmacSha1(std::string_view key, std::string_view salt, unsigned iterations,
                    SecretBytes& out) {
  SecretBytes mac(sizeof(hmac_sha1_ctx));
  mac.Resize(sizeof(hmac_sha1_ctx));
  auto* context = ContextIn<hmac_sha1_ctx>(mac);
  hmac_sha1_set_key(context, key.size(), Bytes(key));
  PBKDF2(context, hmac_sha1_update, hmac_sha1_digest, SHA1_DIGEST_SIZE, iterations, salt.size(),
         Bytes(salt), out.size(), out.data());
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  }
  // Room for the most the text can give: "TQ==" reserves 3 bytes but decodes to 1, so the string
  // is cut to the real length at the end. Empty text gives an empty string, not a failure.
  std::string out(BASE64_DECODE_LENGTH(compact.size()), '\0');
  base64_decode_ctx context;
  base64_decode_init(&context);
  // Passed in as the room available and set by Nettle to the number of bytes written.
  std::size_t length = out.size();
  if (base64_decode_update(&context, &length, reinterpret_cast<std::uint8_t*>(out.data()),
                           compact.size(), compact.data()) != 1 ||
      base64_decode_final(&context) != 1) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

bool SameSecretBytes(const void* a, const void* b, std::size_t size) {
  // memeql_sec returns nonzero for equal bytes, the opposite sense to memcmp.
  return memeql_sec(a, b, size) != 0;
}

}  // namespace kestrin::sheets
