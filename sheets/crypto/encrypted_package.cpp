#include "sheets/crypto/encrypted_package.h"

#include <algorithm>
#include <cstring>

#include "sheets/container/compound_file.h"
#include "sheets/crypto/crypto_functions.h"
#include "sheets/crypto/encryption_info.h"
#include "sheets/crypto/workbook_password.h"
#include "sheets/little_endian.h"

namespace kestrin::sheets {
namespace {

const Failure kTruncated{"the workbook is damaged or truncated"};

// EncryptionInfo is a few kilobytes at most.
constexpr std::uint64_t kMaxInfoBytes = 1 << 20;
// Agile encryption encrypts the package in segments of this size.
constexpr std::size_t kSegment = 4096;
// The hash rounds of Standard encryption's key derivation.
constexpr std::uint32_t kStandardRounds = 50000;

// The block keys Agile encryption hashes with the password's hash to make
// the key for each of its three values.
constexpr char kVerifierInputBlock[] = "\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79";
constexpr char kVerifierValueBlock[] = "\xd7\xaa\x0f\x6d\x30\x61\x34\x4e";
constexpr char kKeyValueBlock[] = "\x14\x6e\x0b\xe7\xab\xac\xd0\xd6";

// `bytes` cut or padded with 0x36 to `size`, as Agile encryption sizes its
// keys and IVs.
SecretBytes Sized(std::string_view bytes, std::size_t size) {
  SecretBytes out(size);
  out.Append(bytes.data(), std::min(bytes.size(), size));
  while (out.size() < size) out.Append("\x36", 1);
  return out;
}

// A copy of `bytes` to decrypt in place.
SecretBytes Copy(std::string_view bytes) {
  SecretBytes out(bytes.size());
  out.Append(bytes.data(), bytes.size());
  return out;
}

// The AES key of Standard encryption, or an empty one when the password is
// not the one the verifier was made with.
SecretBytes StandardKey(const StandardEncryption& info, const Password& password) {
  Hasher sha1(HashKind::kSha1);
  SecretBytes hash(20);
  sha1.Add(info.salt).Add(Utf16Le(password)).Finish(hash);
  for (std::uint32_t round = 0; round < kStandardRounds; ++round) {
    sha1.AddLe32(round).Add(hash).Finish(hash);
  }
  sha1.Add(hash).AddLe32(0).Finish(hash);
  // The key is the start of two hashes of the hash XORed into 64 bytes of
  // 0x36 and of 0x5C.
  SecretBytes pad(64), both(40), half(20);
  for (const int fill : {0x36, 0x5C}) {
    pad.Clear();
    for (std::size_t i = 0; i < 64; ++i) {
      const auto byte = static_cast<unsigned char>(fill ^ (i < hash.size() ? hash.data()[i] : 0));
      pad.Append(&byte, 1);
    }
    sha1.Add(pad).Finish(half);
    both.Append(half.data(), half.size());
  }
  SecretBytes key = Copy(both.view().substr(0, info.key_bytes));

  const AesDecryption aes(key.view());
  SecretBytes verifier = Copy(info.encrypted_verifier);
  SecretBytes verifier_hash = Copy(info.encrypted_verifier_hash);
  aes.Ecb(verifier.data(), verifier.size());
  aes.Ecb(verifier_hash.data(), verifier_hash.size());
  sha1.Add(verifier).Finish(hash);
  if (!SameSecretBytes(hash.data(), verifier_hash.data(), hash.size())) key.Clear();
  return key;
}

// The package key of Agile encryption, or an empty one when the password is
// wrong.
SecretBytes AgileKey(const AgileEncryption& info, const Password& password) {
  Hasher hasher(info.password_hash);
  const std::size_t digest = hasher.digest_size();
  SecretBytes hash(digest);
  hasher.Add(info.password_salt).Add(Utf16Le(password)).Finish(hash);
  for (std::uint64_t round = 0; round < info.spin_count; ++round) {
    hasher.AddLe32(static_cast<std::uint32_t>(round)).Add(hash).Finish(hash);
  }
  const SecretBytes iv = Sized(info.password_salt, 16);
  // Decrypts one of the three values with the key its block key makes.
  const auto decrypt = [&](std::string_view block, std::string_view value) {
    SecretBytes key(digest);
    hasher.Add(hash).Add(block).Finish(key);
    const AesDecryption aes(Sized(key.view(), info.password_key_bytes).view());
    SecretBytes plain = Copy(value);
    SecretBytes chain = Copy(iv.view());
    aes.Cbc(chain.data(), plain.data(), plain.size());
    return plain;
  };
  const SecretBytes input = decrypt({kVerifierInputBlock, 8}, info.encrypted_verifier_hash_input);
  const SecretBytes expected =
      decrypt({kVerifierValueBlock, 8}, info.encrypted_verifier_hash_value);
  SecretBytes input_hash(digest);
  hasher.Add(input.view().substr(0, info.password_salt.size())).Finish(input_hash);
  if (!SameSecretBytes(input_hash.data(), expected.data(), digest)) return {};
  SecretBytes key = decrypt({kKeyValueBlock, 8}, info.encrypted_key_value);
  key.Resize(info.package_key_bytes);
  return key;
}

// The stream's size field, checked against the encrypted bytes after it.
std::optional<std::size_t> PackageSize(const std::string& stream) {
  if (stream.size() < 8) return std::nullopt;
  const std::uint64_t low = Le32(stream.data());
  const std::uint64_t size = low | (static_cast<std::uint64_t>(Le32(stream.data() + 4)) << 32);
  const std::size_t whole_blocks = (stream.size() - 8) / 16 * 16;
  if (size <= whole_blocks) return static_cast<std::size_t>(size);
  // Some writers fill only the low half and leave junk in the high one.
  if (low <= whole_blocks) return static_cast<std::size_t>(low);
  return std::nullopt;
}

void DecryptStandard(const StandardEncryption&, const SecretBytes& key, std::string& stream) {
  auto* data = reinterpret_cast<unsigned char*>(stream.data() + 8);
  AesDecryption(key.view()).Ecb(data, (stream.size() - 8) / 16 * 16);
}

void DecryptAgile(const AgileEncryption& info, const SecretBytes& key, std::string& stream) {
  const AesDecryption aes(key.view());
  Hasher hasher(info.package_hash);
  SecretBytes iv(hasher.digest_size());
  auto* data = reinterpret_cast<unsigned char*>(stream.data() + 8);
  const std::size_t size = (stream.size() - 8) / 16 * 16;
  // Each segment's IV is the start of a hash, at least 16 bytes long.
  for (std::size_t at = 0, segment = 0; at < size; at += kSegment, ++segment) {
    hasher.Add(info.package_salt).AddLe32(static_cast<std::uint32_t>(segment)).Finish(iv);
    aes.Cbc(iv.data(), data + at, std::min(kSegment, size - at));
  }
}

}  // namespace

std::variant<std::string, Failure> DecryptPackage(const ByteSource& source,
                                                  const LoadOptions& options) {
  auto parsed = CompoundFile::Parse(source);
  if (auto* error = std::get_if<Failure>(&parsed)) return *error;
  return DecryptPackage(std::get<CompoundFile>(parsed), options);
}

std::variant<std::string, Failure> DecryptPackage(const CompoundFile& file,
                                                  const LoadOptions& options) {
  auto info_read = file.ReadStream("EncryptionInfo", kMaxInfoBytes);
  if (auto* error = std::get_if<Failure>(&info_read)) return *error;
  auto package_read = file.ReadStream("EncryptedPackage", options.max_total_bytes);
  if (auto* error = std::get_if<Failure>(&package_read)) return *error;
  return DecryptPackageStreams(std::get<std::string>(info_read),
                               std::move(std::get<std::string>(package_read)), options.path,
                               options);
}

std::variant<std::string, Failure> DecryptPackageStreams(std::string_view info_bytes,
                                                         std::string stream,
                                                         const std::string& path,
                                                         const LoadOptions& options) {
  auto parsed = ParseEncryptionInfo(info_bytes, options);
  if (auto* error = std::get_if<Failure>(&parsed)) return *error;
  const auto size = PackageSize(stream);
  if (!size) return kTruncated;
  SecretBytes key;
  const auto opens = [&](const Password& password) {
    if (const auto* standard = std::get_if<StandardEncryption>(&parsed)) {
      key = StandardKey(*standard, password);
    } else {
      key = AgileKey(std::get<AgileEncryption>(parsed), password);
    }
    return !key.empty();
  };
  if (auto failure = FindPassword(path, options, true, opens)) return *failure;

  if (const auto* standard = std::get_if<StandardEncryption>(&parsed)) {
    DecryptStandard(*standard, key, stream);
  } else {
    DecryptAgile(std::get<AgileEncryption>(parsed), key, stream);
  }
  stream.erase(0, 8);
  stream.resize(*size);
  return stream;
}

}  // namespace kestrin::sheets
