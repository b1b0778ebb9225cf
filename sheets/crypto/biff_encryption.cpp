#include "sheets/crypto/biff_encryption.h"

#include <algorithm>
#include <array>
#include <variant>

#include "sheets/crypto/crypto_functions.h"
#include "sheets/crypto/workbook_password.h"
#include "sheets/little_endian.h"

namespace kestrin::sheets {
namespace {

constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kFilePass = 0x002F;
constexpr std::uint16_t kBoundSheet = 0x0085;

// Records Excel never encrypts: they must be read before the password is
// known, or describe the encryption itself.
bool IsClearRecord(std::uint16_t type) {
  switch (type) {
    case kBof:
    case kFilePass:
    case 0x0194:  // UsrExcl
    case 0x0195:  // FileLock
    case 0x00E1:  // InterfaceHdr
    case 0x0196:  // RRDInfo
    case 0x0138:  // RRDHead
      return true;
    default:
      return false;
  }
}

const Failure kDamaged{"the workbook's encryption record is damaged"};

Failure NotRead(const std::string& what) {
  return Failure{"the workbook is encrypted with " + what + ", which Kestrin does not read"};
}

// --- XOR obfuscation -------------------------------------------------------

// The tables XOR obfuscation derives its key, verifier and XOR array from.
constexpr std::array<std::uint16_t, 15> kInitialCode = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C,
                                                        0x0E10, 0xF1CE, 0x313E, 0x1872, 0xE139,
                                                        0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
constexpr std::array<std::uint16_t, 105> kXorMatrix = {
    0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09, 0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7,
    0x9DCF, 0x2BBF, 0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0, 0x0375, 0x06EA, 0x0DD4,
    0x1BA8, 0x3750, 0x6EA0, 0xDD40, 0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5, 0x6F45,
    0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A, 0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC,
    0x5FD9, 0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0, 0xB861, 0x60E3, 0xC1C6, 0x93AD,
    0x377B, 0x6EF6, 0xDDEC, 0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10, 0xAA51, 0x4483,
    0x8906, 0x022D, 0x045A, 0x08B4, 0x1168, 0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C,
    0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD, 0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373,
    0x06E6, 0x0DCC, 0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4};
constexpr std::array<std::uint8_t, 15> kPadArray = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                                    0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};

std::uint8_t RotateRight(std::uint8_t byte, int bits) {
  return static_cast<std::uint8_t>((byte >> bits) | (byte << (8 - bits)));
}

// The password as XOR obfuscation takes it: at most 15 single bytes, each
// character's low byte, or its high byte when the low one is zero.
SecretBytes XorPasswordBytes(const Password& password) {
  const SecretBytes wide = Utf16Le(password);
  SecretBytes bytes(15);
  for (std::size_t at = 0; at + 1 < wide.size() && bytes.size() < 15; at += 2) {
    const unsigned char byte = wide.data()[at] != 0 ? wide.data()[at] : wide.data()[at + 1];
    bytes.Append(&byte, 1);
  }
  return bytes;
}

std::uint16_t XorKey(const SecretBytes& password) {
  std::uint16_t key = kInitialCode[password.size() - 1];
  std::size_t element = kXorMatrix.size() - 1;
  for (std::size_t i = password.size(); i-- > 0;) {
    std::uint8_t c = password.data()[i];
    for (int bit = 0; bit < 7; ++bit, --element) {
      if ((c & 0x40) != 0) key ^= kXorMatrix[element];
      c = static_cast<std::uint8_t>(c << 1);
    }
  }
  return key;
}

std::uint16_t XorVerifier(const SecretBytes& password) {
  std::uint16_t verifier = 0;
  const auto step = [&](std::uint8_t byte) {
    const std::uint16_t high = (verifier & 0x4000) != 0 ? 1 : 0;
    verifier = static_cast<std::uint16_t>((high ^ ((verifier << 1) & 0x7FFF)) ^ byte);
  };
  for (std::size_t i = password.size(); i-- > 0;) step(password.data()[i]);
  step(static_cast<std::uint8_t>(password.size()));
  return verifier ^ 0xCE4B;
}

// The 16 bytes the data is XORed with: the password and then the pad,
// each byte XORed with the key's high or low byte and rotated.
void MakeXorArray(const SecretBytes& password, std::uint16_t key, SecretBytes& out) {
  const auto high = static_cast<std::uint8_t>(key >> 8), low = static_cast<std::uint8_t>(key);
  const auto mix = [](std::uint8_t a, std::uint8_t b) { return RotateRight(a ^ b, 1); };
  out.Clear();
  out.Resize(16);
  unsigned char* array = out.data();
  const std::size_t length = password.size();
  std::size_t index = length;
  if (length % 2 == 1) {
    array[index] = mix(kPadArray[0], high);
    --index;
    array[index] = mix(password.data()[length - 1], low);
  }
  while (index > 0) {
    --index;
    array[index] = mix(password.data()[index], high);
    --index;
    array[index] = mix(password.data()[index], low);
  }
  index = 15;
  for (int pad = 15 - static_cast<int>(length); pad > 0; pad -= 2) {
    array[index--] = mix(kPadArray[pad], high);
    array[index--] = mix(kPadArray[pad - 1], low);
  }
}

struct XorObfuscation {
  std::uint16_t key = 0, verifier = 0;
  SecretBytes array{16};

  bool Opens(const Password& password) {
    const SecretBytes bytes = XorPasswordBytes(password);
    if (bytes.empty() || XorKey(bytes) != key || XorVerifier(bytes) != verifier) return false;
    MakeXorArray(bytes, key, array);
    return true;
  }
  // `data` lies at `position` in the stream inside a record of
  // `record_size` bytes; the XOR array is indexed from the record's end.
  void Decrypt(unsigned char* data, std::size_t size, std::size_t position,
               std::size_t record_size) {
    for (std::size_t i = 0; i < size; ++i) {
      const unsigned char mixed = data[i] ^ array.data()[(position + record_size + i) % 16];
      data[i] = RotateRight(mixed, 5);
    }
  }
};

// --- RC4 -------------------------------------------------------------------

// RC4 keyed anew for every 1024 bytes of the stream, with a key made from
// the block's number by `Method::MakeKey`.
template <typename Method>
class Rc4Blocks {
 public:
  static constexpr std::size_t kBlock = 1024;

  // Deciphers bytes that lie at `position` in the stream.
  void Decrypt(Method& method, unsigned char* data, std::size_t size, std::size_t position) {
    while (size > 0) {
      const auto block = static_cast<std::uint32_t>(position / kBlock);
      const std::size_t offset = position % kBlock;
      if (!has_block_ || block != block_) {
        Key(method, block);
        stream_.Clear();
        stream_.Resize(kBlock);
        rc4_.Apply(stream_.data(), kBlock);
        block_ = block;
        has_block_ = true;
      }
      const std::size_t take = std::min(size, kBlock - offset);
      for (std::size_t i = 0; i < take; ++i) data[i] ^= stream_.data()[offset + i];
      data += take;
      position += take;
      size -= take;
    }
  }

  // Whether the verifier, deciphered by the start of block 0's key stream,
  // hashes to the hash that follows it.
  bool Verify(Method& method, std::string_view verifier, std::string_view hash) {
    SecretBytes both(verifier.size() + hash.size());
    both.Append(verifier.data(), verifier.size());
    both.Append(hash.data(), hash.size());
    Key(method, 0);
    rc4_.Apply(both.data(), both.size());
    has_block_ = false;
    SecretBytes digest(method.hasher.digest_size());
    method.hasher.Add(both.view().substr(0, verifier.size())).Finish(digest);
    return digest.size() == hash.size() &&
           SameSecretBytes(digest.data(), both.data() + verifier.size(), hash.size());
  }

 private:
  void Key(Method& method, std::uint32_t block) {
    method.MakeKey(block, key_);
    rc4_.SetKey(key_.view());
  }

  Rc4 rc4_;
  SecretBytes key_{64};
  SecretBytes stream_{kBlock};
  std::uint32_t block_ = 0;
  bool has_block_ = false;
};

// RC4 with MD5 (Excel 97 and 2000, and LibreOffice).
struct Rc4Md5 {
  std::string salt, encrypted_verifier, encrypted_verifier_hash;
  Hasher hasher{HashKind::kMd5};
  SecretBytes base{5};
  Rc4Blocks<Rc4Md5> blocks;

  void MakeKey(std::uint32_t block, SecretBytes& key) {
    hasher.Add(base).AddLe32(block).Finish(key);
  }
  bool Opens(const Password& password) {
    SecretBytes hash(16);
    hasher.Add(Utf16Le(password)).Finish(hash);
    // Sixteen times the hash's first five bytes and the salt.
    for (int i = 0; i < 16; ++i) hasher.Add(hash.view().substr(0, 5)).Add(salt);
    hasher.Finish(hash);
    base.Clear();
    base.Append(hash.data(), 5);
    return blocks.Verify(*this, encrypted_verifier, encrypted_verifier_hash);
  }
  void Decrypt(unsigned char* data, std::size_t size, std::size_t position, std::size_t) {
    blocks.Decrypt(*this, data, size, position);
  }
};

// RC4 with SHA-1 through the CryptoAPI (Excel 2002 and later).
struct Rc4CryptoApi {
  std::string salt, encrypted_verifier, encrypted_verifier_hash;
  std::uint32_t key_bytes = 5;
  Hasher hasher{HashKind::kSha1};
  SecretBytes base{20};
  Rc4Blocks<Rc4CryptoApi> blocks;

  void MakeKey(std::uint32_t block, SecretBytes& key) {
    hasher.Add(base).AddLe32(block).Finish(key);
    key.Resize(key_bytes);
    // A 40-bit key is used as 128 bits, the rest zero.
    if (key_bytes == 5) key.Resize(16);
  }
  bool Opens(const Password& password) {
    hasher.Add(salt).Add(Utf16Le(password)).Finish(base);
    return blocks.Verify(*this, encrypted_verifier, encrypted_verifier_hash);
  }
  void Decrypt(unsigned char* data, std::size_t size, std::size_t position, std::size_t) {
    blocks.Decrypt(*this, data, size, position);
  }
};

using Encryption = std::variant<XorObfuscation, Rc4Md5, Rc4CryptoApi>;

// What FILEPASS says; BIFF5 knows XOR obfuscation alone.
std::variant<Encryption, Failure> ReadFilePass(std::string_view d, bool biff5) {
  if (biff5 || (d.size() >= 2 && Le16(d.data()) == 0)) {
    const std::size_t at = biff5 ? 0 : 2;
    if (d.size() < at + 4) return kDamaged;
    XorObfuscation xor_obfuscation;
    xor_obfuscation.key = Le16(d.data() + at);
    xor_obfuscation.verifier = Le16(d.data() + at + 2);
    return Encryption(std::move(xor_obfuscation));
  }
  if (d.size() < 6 || Le16(d.data()) != 1) return NotRead("an unknown method");
  const std::uint16_t major = Le16(d.data() + 2), minor = Le16(d.data() + 4);
  if (major == 1 && minor == 1) {
    if (d.size() < 6 + 48) return kDamaged;
    Rc4Md5 rc4;
    rc4.salt = d.substr(6, 16);
    rc4.encrypted_verifier = d.substr(22, 16);
    rc4.encrypted_verifier_hash = d.substr(38, 16);
    return Encryption(std::move(rc4));
  }
  if ((major == 2 || major == 3 || major == 4) && minor == 2) {
    // Flags, the header's size, the header, then the verifier.
    if (d.size() < 14) return kDamaged;
    const std::uint32_t header_size = Le32(d.data() + 10);
    if (header_size < 32 || header_size > d.size() - 14) return kDamaged;
    const char* header = d.data() + 14;
    const std::uint32_t algorithm = Le32(header + 8), hash = Le32(header + 12);
    std::uint32_t key_bits = Le32(header + 16);
    if (algorithm != 0 && algorithm != 0x6801) return NotRead("a cipher other than RC4");
    if (hash != 0 && hash != 0x8004) return NotRead("a hash other than SHA-1");
    if (key_bits == 0) key_bits = 40;
    if (key_bits < 40 || key_bits > 128 || key_bits % 8 != 0) return kDamaged;
    const std::string_view verifier = d.substr(14 + header_size);
    if (verifier.size() < 4 + 16 + 16 + 4 + 20 || Le32(verifier.data()) != 16 ||
        Le32(verifier.data() + 36) != 20) {
      return kDamaged;
    }
    Rc4CryptoApi rc4;
    rc4.key_bytes = key_bits / 8;
    rc4.salt = verifier.substr(4, 16);
    rc4.encrypted_verifier = verifier.substr(20, 16);
    rc4.encrypted_verifier_hash = verifier.substr(40, 20);
    return Encryption(std::move(rc4));
  }
  return NotRead("an unknown kind of RC4 (version " + std::to_string(major) + "." +
                 std::to_string(minor) + ")");
}

}  // namespace

std::optional<Failure> DecryptWorkbookStream(std::string& stream, const std::string& path,
                                             const LoadOptions& options) {
  // Records: a type and a length, then the data; only the data is encrypted.
  const auto record_at = [&](std::size_t at, std::uint16_t& type, std::size_t& size) {
    if (stream.size() - at < 4) return false;
    type = Le16(stream.data() + at);
    size = Le16(stream.data() + at + 2);
    return stream.size() - at - 4 >= size;
  };
  std::uint16_t type = 0;
  std::size_t size = 0;
  if (!record_at(0, type, size) || type != kBof || size < 2) return std::nullopt;
  const bool biff5 = Le16(stream.data() + 4) == 0x0500;

  // FILEPASS comes among the workbook globals, before their EOF.
  std::size_t at = 4 + size;
  std::optional<std::size_t> file_pass;
  while (at < stream.size() && record_at(at, type, size) && type != kEof) {
    if (type == kFilePass) {
      file_pass = at;
      break;
    }
    at += 4 + size;
  }
  if (!file_pass) return std::nullopt;

  auto read = ReadFilePass(std::string_view(stream).substr(at + 4, size), biff5);
  if (auto* failure = std::get_if<Failure>(&read)) return *failure;
  Encryption& encryption = std::get<Encryption>(read);
  const auto opens = [&](const Password& password) {
    return std::visit([&](auto& method) { return method.Opens(password); }, encryption);
  };
  if (auto failure = FindPassword(path, options, true, opens)) return failure;

  stream[at] = static_cast<char>(kDecryptedFilePass & 0xFF);
  stream[at + 1] = static_cast<char>(kDecryptedFilePass >> 8);
  auto* bytes = reinterpret_cast<unsigned char*>(stream.data());
  for (at += 4 + size; at < stream.size() && record_at(at, type, size); at += 4 + size) {
    if (IsClearRecord(type)) continue;
    // A sheet's offset in its BOUNDSHEET record stays clear: it is needed to
    // find the sheet.
    const std::size_t clear = type == kBoundSheet ? std::min<std::size_t>(4, size) : 0;
    std::visit(
        [&](auto& method) {
          method.Decrypt(bytes + at + 4 + clear, size - clear, at + 4 + clear, size);
        },
        encryption);
  }
  return std::nullopt;
}

}  // namespace kestrin::sheets
