/*
 * Unlocks the encrypted content.xml of an OpenDocument package. OdfManifestHandler collects the
 * encryption attributes while the manifest is parsed; UnlockOdfContent then has ReadScheme check
 * them, reads the encrypted part whole and lets FindPassword try passwords through Decrypt. The
 * result is a DecryptedContent, which stands in for the package and inflates the decrypted bytes
 * each time content.xml is read. The manifest must therefore be parsed before UnlockOdfContent is
 * called. Inflate serves both for those reads and for proving a password when there is no checksum
 * to compare.
 */
#include "sheets/crypto/odf_encryption.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "common/text/text.h"
#include "sheets/crypto/crypto_functions.h"
#include "sheets/crypto/workbook_password.h"

namespace kestrin::sheets {
namespace {

constexpr char kContentPart[] = "content.xml";
// The checksum covers the start of the deflated part.
constexpr std::size_t kChecksumBytes = 1024;

const Failure kDamaged{"the workbook's encryption information is damaged"};

Failure NotRead(const std::string& what) {
  return Failure{"the workbook is encrypted with " + what + ", which Kestrin does not read"};
}

// A method's name without the namespace the manifest writes it in:
// "aes256-gcm" for "http://www.w3.org/2009/xmlenc11#aes256-gcm".
std::string MethodName(std::string_view uri, std::string_view unnamed) {
  // `unnamed` stands in for a missing name. A name without a separator, or with nothing after its
  // last one, is kept whole so that the message still has something to show.
  if (uri.empty()) return std::string(unnamed);
  const std::size_t cut = uri.find_last_of("#:");
  return std::string(cut == std::string_view::npos || cut + 1 == uri.size() ? uri
                                                                            : uri.substr(cut + 1));
}

// Attributes of the manifest carry its prefix; a writer without one is read too.
std::string Attribute(const char** attributes, std::string_view name) {
  // A missing attribute becomes an empty string, so the code that reads these values treats absent
  // and empty alike.
  const char* value = FindAttribute(attributes, name, true);
  if (value == nullptr) value = FindAttribute(attributes, name);
  return value != nullptr ? value : "";
}

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// Takes decimal digits only, to the end of the text: "100000" passes, while "", "1e5" and a number
// over 64 bits give none.
std::optional<std::uint64_t> Count(std::string_view text) {
  std::uint64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// The two differ in what Decrypt must do: CBC needs whole 16-byte blocks and ends in padding,
// while CFB takes data of any length and has no padding to remove.
enum class Cipher { kAesCbc, kBlowfishCfb };

// What the part's encryption data says, checked.
struct Scheme {
  Cipher cipher = Cipher::kAesCbc;
  // The hash applied to the password itself; its digest, not the password, goes into PBKDF2.
  HashKind start_key_hash = HashKind::kSha1;
  std::uint32_t key_bytes = 16;
  unsigned iterations = 0;
  std::string iv, salt;
  // Empty when the checksum's kind is missing or not known; `checksum` is then left empty and
  // Decrypt proves the password by inflating.
  std::optional<HashKind> checksum_hash;
  std::string checksum;
};

std::variant<Scheme, Failure> ReadScheme(const OdfEncryptedPart& part, const LoadOptions& options) {
  Scheme scheme;
  std::size_t iv_bytes = 16;
  // Stays 0 for Blowfish, whose name fixes no key size; the size check further down uses this to
  // tell the two ciphers apart.
  std::uint32_t aes_key_bytes = 0;
  if (EndsWith(part.algorithm, "#aes256-cbc")) {
    aes_key_bytes = 32;
  } else if (EndsWith(part.algorithm, "#aes192-cbc")) {
    aes_key_bytes = 24;
  } else if (EndsWith(part.algorithm, "#aes128-cbc")) {
    aes_key_bytes = 16;
  } else if (part.algorithm == "Blowfish CFB" || EndsWith(part.algorithm, "#blowfish")) {
    scheme.cipher = Cipher::kBlowfishCfb;
    iv_bytes = 8;
  } else {
    return NotRead(MethodName(part.algorithm, "an unnamed cipher"));
  }

  // A missing start key hash means SHA-1, so a manifest without a start-key-generation element is
  // still read.
  if (part.start_key_hash.empty() || part.start_key_hash == "SHA1" ||
      EndsWith(part.start_key_hash, "#sha1")) {
    scheme.start_key_hash = HashKind::kSha1;
  } else if (part.start_key_hash == "SHA256" || EndsWith(part.start_key_hash, "#sha256")) {
    scheme.start_key_hash = HashKind::kSha256;
  } else {
    return NotRead(MethodName(part.start_key_hash, "") + " (the password's hash)");
  }
  if (part.key_derivation != "PBKDF2" && !EndsWith(part.key_derivation, "#pbkdf2")) {
    return NotRead(MethodName(part.key_derivation, "an unnamed key derivation"));
  }

  // A missing key size counts as 16 bytes, which suits Blowfish and AES-128. A size that is
  // present but malformed is damage, not a reason to use the default.
  const auto key_size =
      part.key_size.empty() ? std::optional<std::uint64_t>(16) : Count(part.key_size);
  const auto iterations = Count(part.iteration_count);
  if (!key_size || !iterations || *iterations == 0) return kDamaged;
  // The file chooses the count and each password tried pays for it, so it is held to the options
  // before any key is derived.
  if (auto failure = CheckKeyRounds(*iterations, options)) return *failure;
  // Blowfish takes keys of 8 to 56 bytes; AES the size its name says.
  if (aes_key_bytes != 0 ? *key_size != aes_key_bytes : (*key_size < 8 || *key_size > 56)) {
    return kDamaged;
  }
  scheme.key_bytes = static_cast<std::uint32_t>(*key_size);
  scheme.iterations = static_cast<unsigned>(*iterations);

  auto iv = DecodeBase64(part.iv);
  auto salt = DecodeBase64(part.salt);
  // The IV must be exactly one cipher block, 16 bytes for AES and 8 for Blowfish, because the
  // decryption is handed a bare pointer to it with no length.
  if (!iv || iv->size() != iv_bytes || !salt || salt->empty()) return kDamaged;
  scheme.iv = std::move(*iv);
  scheme.salt = std::move(*salt);

  // A checksum of a kind not known leaves the password to be proved by the
  // part inflating.
  if (part.checksum_type == "SHA1/1K" || EndsWith(part.checksum_type, "#sha1-1k")) {
    scheme.checksum_hash = HashKind::kSha1;
  } else if (EndsWith(part.checksum_type, "#sha256-1k")) {
    scheme.checksum_hash = HashKind::kSha256;
  }
  // The checksum is decoded only when its kind is known, so an unknown kind with an unreadable
  // value does not make the part damaged. A known one must have its digest's length, 20 or 32
  // bytes.
  if (scheme.checksum_hash) {
    auto checksum = DecodeBase64(part.checksum);
    if (!checksum || checksum->size() != DigestSize(*scheme.checksum_hash)) return kDamaged;
    scheme.checksum = std::move(*checksum);
  }
  return scheme;
}

// The part's bytes as stored, encrypted.
std::variant<std::string, Failure> ReadWhole(ZipPackage& package, const std::string& part) {
  std::string bytes;
  std::size_t before = 0;
  auto failure = package.Stream(
      part,
      [&](std::size_t size) {
        // Each buffer is room added at the end of `bytes`, which the consumer then cuts to what
        // was really written. With 10000 bytes held, a buffer of 4096 and a piece of 1000, the
        // string grows to 14096 and shrinks to 11000. The final piece of 0 drops its buffer
        // entirely.
        before = bytes.size();
        bytes.resize(before + size);
        return bytes.data() + before;
      },
      [&](std::size_t size) -> std::optional<Failure> {
        bytes.resize(before + size);
        return std::nullopt;
      });
  if (failure) return *failure;
  return bytes;
}

// Inflates raw deflate data into pieces that `buffer` gives and `consume`
// takes (the last with 0), without building it whole. The part may give at
// most `max_part_bytes`, and `inflated` (what the package gave so far) may
// grow to `max_total_bytes`.
std::optional<Failure> Inflate(std::string_view deflated, const std::string& part,
                               const LoadOptions& options, std::uint64_t& inflated,
                               const ZipPackage::BufferFor& buffer,
                               const ZipPackage::Consumer& consume) {
  constexpr std::size_t kPiece = std::size_t{256} * 1024;
  z_stream stream{};
  // Negative window bits make zlib expect raw deflate data, without a zlib header or trailer, as
  // zip parts hold it.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return Failure{"out of memory"};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  std::size_t left = deflated.size();
  std::uint64_t produced = 0;
  std::optional<Failure> failure;
  for (;;) {
    char* out = buffer(kPiece);
    if (out == nullptr) {
      failure = Failure{"out of memory"};
      break;
    }
    // zlib counts input in a uInt, which may be narrower than size_t, so at most 1 GiB is offered
    // at a time. zlib moves next_in itself; `left` drops by what it took, and the rest is offered
    // again in the next round.
    const auto feed = static_cast<uInt>(std::min<std::size_t>(left, std::size_t{1} << 30));
    stream.avail_in = feed;
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = static_cast<uInt>(kPiece);
    const int result = inflate(&stream, Z_NO_FLUSH);
    left -= feed - stream.avail_in;
    const std::size_t got = kPiece - stream.avail_out;
    produced += got;
    inflated += got;
    // Both limits are checked before the piece is consumed, so the consumer never gets bytes
    // beyond them. The overshoot is at most the one piece already written to the buffer.
    if (produced > options.max_part_bytes) {
      failure = Failure{"part \"" + part + "\" expands to over " +
                        ByteSize(options.max_part_bytes) + " (a zip bomb?)"};
      break;
    }
    if (inflated > options.max_total_bytes) {
      failure = Failure{"the workbook expands to over " + ByteSize(options.max_total_bytes) +
                        " (a zip bomb?)"};
      break;
    }
    // Failures leave the loop with break instead of returning, so that inflateEnd below releases
    // zlib's state on every path.
    if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && got > 0)) {
      failure = Failure{"the workbook is damaged (part \"" + part + "\" does not inflate)"};
      break;
    }
    // An empty piece is not passed on, because a size of 0 tells the consumer that the part has
    // ended.
    if (got > 0 && (failure = consume(got))) break;
    // Only the deflate stream's own end marker counts as success; running out of input before it
    // is a failure.
    if (result == Z_STREAM_END) {
      failure = buffer(1) == nullptr ? Failure{"out of memory"} : consume(0);
      break;
    }
    // No output and no input left means that another round could bring nothing new, so the loop
    // has to stop here.
    if (got == 0 && left == 0) {
      failure = Failure{"the workbook is damaged or truncated (part \"" + part + "\")"};
      break;
    }
  }
  inflateEnd(&stream);
  return failure;
}

// The package, with content.xml read from its decrypted, deflated bytes.
class DecryptedContent final : public ZipPackage {
 public:
  DecryptedContent(ZipPackage& package, std::string deflated, const LoadOptions& options)
      : package_(package), deflated_(std::move(deflated)), options_(options) {}

  // Decryption does not change which parts exist, so the package answers for content.xml too.
  bool Has(const std::string& part) const override { return package_.Has(part); }

  std::optional<Failure> Stream(const std::string& part, const BufferFor& buffer,
                                const Consumer& consume) override {
    // Other parts go straight to the package and come out as it stores them; only content.xml is
    // replaced.
    if (part != kContentPart) return package_.Stream(part, buffer, consume);
    // Counted again if the part is read again, as a zip part would be.
    return Inflate(deflated_, part, options_, inflated_, buffer, consume);
  }

 private:
  // Held by reference, so the package must outlive this object.
  ZipPackage& package_;
  std::string deflated_;
  LoadOptions options_;
  // Grows over all reads of content.xml: one that expands to 40 MB and is read twice counts as 80
  // MB against max_total_bytes.
  std::uint64_t inflated_ = 0;
};

// The part decrypted with `password`, its padding taken off; none when the
// password is not the one it was encrypted with.
std::optional<std::string> Decrypt(const Scheme& scheme, std::string_view encrypted,
                                   const Password& password, const LoadOptions& options) {
  // The key is made in two steps: the password's text is hashed once, then PBKDF2 stretches that
  // digest with the salt to the cipher's key size.
  SecretBytes start_key(DigestSize(scheme.start_key_hash));
  Hasher(scheme.start_key_hash).Add(password.text()).Finish(start_key);
  SecretBytes key(scheme.key_bytes);
  // The constructor only makes room, as the IV's Append below shows; Resize gives the key the
  // length that PBKDF2 is to fill.
  key.Resize(scheme.key_bytes);
  Pbkdf2HmacSha1(start_key.view(), scheme.salt, scheme.iterations, key);

  // Works on a copy, since decryption is done in place and the encrypted bytes are needed again if
  // this password is wrong.
  std::string plain(encrypted);
  auto* data = reinterpret_cast<unsigned char*>(plain.data());
  SecretBytes iv(scheme.iv.size());
  iv.Append(scheme.iv.data(), scheme.iv.size());
  if (scheme.cipher == Cipher::kBlowfishCfb) {
    BlowfishCfbDecrypt(key.view(), iv.data(), data, plain.size());
  } else {
    // Whole blocks, the last ending in the count of padding bytes.
    if (plain.empty() || plain.size() % 16 != 0) return std::nullopt;
    AesDecryption(key.view()).Cbc(iv.data(), data, plain.size());
    // Only the last byte is looked at: 32 bytes ending in 5 leave 27, and ending in 16 leave 16. A
    // wrong password leaves a random byte here, which still falls in 1 to 16 about once in 16
    // times, so passing this test does not prove the password.
    const auto padding = static_cast<unsigned char>(plain.back());
    if (padding == 0 || padding > 16) return std::nullopt;
    plain.resize(plain.size() - padding);
  }

  if (scheme.checksum_hash) {
    SecretBytes digest(DigestSize(*scheme.checksum_hash));
    // The digest covers the deflated bytes with the padding already removed. A part shorter than
    // 1024 bytes is hashed whole, as substr stops at its end.
    Hasher(*scheme.checksum_hash)
        .Add(std::string_view(plain).substr(0, kChecksumBytes))
        .Finish(digest);
    if (digest.view() != scheme.checksum) return std::nullopt;
    return plain;
  }
  // Without a checksum, the right password is the one whose output inflates
  // to its end, which random bytes all but never do.
  std::vector<char> scratch;
  // A count of its own, so that this trial run does not use up the total that DecryptedContent
  // keeps for the real reads.
  std::uint64_t inflated = 0;
  const auto failure = Inflate(
      plain, kContentPart, options, inflated,
      [&](std::size_t size) {
        // Each piece overwrites the one before it: only whether the data inflates matters, not
        // what it says.
        scratch.resize(size);
        return scratch.data();
      },
      [](std::size_t) -> std::optional<Failure> { return std::nullopt; });
  if (failure) return std::nullopt;
  return plain;
}

}  // namespace

void OdfManifestHandler::Start(std::string_view name, const char** attributes) {
  if (name == "file-entry") {
    // Once content.xml's encryption is recorded, a later entry of the same name no longer counts
    // as the content.
    in_content_ = !content_ && Attribute(attributes, "full-path") == kContentPart;
    filling_ = nullptr;
    return;
  }
  if (name == "encryption-data") {
    // Only the first encryption data of an entry, and of the other parts.
    std::optional<OdfEncryptedPart>& part = in_content_ ? content_ : other_;
    if (part) return;
    // An optional is filled only once and never replaced here, so `filling_` stays valid while the
    // child elements that follow add to it.
    part.emplace();
    filling_ = &*part;
    filling_->checksum_type = Attribute(attributes, "checksum-type");
    filling_->checksum = Attribute(attributes, "checksum");
  } else if (filling_ == nullptr) {
    return;
  } else if (name == "algorithm") {
    filling_->algorithm = Attribute(attributes, "algorithm-name");
    filling_->iv = Attribute(attributes, "initialisation-vector");
  } else if (name == "start-key-generation") {
    filling_->start_key_hash = Attribute(attributes, "start-key-generation-name");
  } else if (name == "key-derivation") {
    filling_->key_derivation = Attribute(attributes, "key-derivation-name");
    filling_->key_size = Attribute(attributes, "key-size");
    filling_->iteration_count = Attribute(attributes, "iteration-count");
    filling_->salt = Attribute(attributes, "salt");
  }
}

void OdfManifestHandler::End(std::string_view name) {
  // Closing either element stops the filling, so later elements cannot change a part already
  // recorded. `in_content_` lasts until the entry itself ends, as the encryption data is only a
  // piece of it.
  if (name == "file-entry" || name == "encryption-data") filling_ = nullptr;
  if (name == "file-entry") in_content_ = false;
}

// Names the key derivation only when it is not plain PBKDF2: an algorithm ending in "#aes256-gcm"
// with a derivation ending in ":argon2id" is reported as "aes256-gcm and argon2id".
Failure UnreadOdfEncryption(const OdfEncryptedPart& part) {
  std::string method = MethodName(part.algorithm, "an unnamed cipher");
  if (!part.key_derivation.empty() && part.key_derivation != "PBKDF2") {
    method += " and " + MethodName(part.key_derivation, "");
  }
  return NotRead(method);
}

std::variant<std::unique_ptr<ZipPackage>, Failure> UnlockOdfContent(
    ZipPackage& package, const OdfManifestHandler& manifest, const std::string& path,
    const LoadOptions& options) {
  const OdfEncryptedPart* part = manifest.content();
  if (part == nullptr) return Failure{"the content part is not encrypted"};
  // The scheme is checked and the part read before FindPassword runs, so nobody is asked for a
  // password to a workbook that could not be opened anyway.
  auto scheme = ReadScheme(*part, options);
  if (auto* failure = std::get_if<Failure>(&scheme)) return *failure;
  auto encrypted = ReadWhole(package, kContentPart);
  if (auto* failure = std::get_if<Failure>(&encrypted)) return *failure;

  std::optional<std::string> deflated;
  const auto opens = [&](const Password& password) {
    // The successful try leaves its plain bytes here, so the part need not be decrypted a second
    // time.
    deflated =
        Decrypt(std::get<Scheme>(scheme), std::get<std::string>(encrypted), password, options);
    return deflated.has_value();
  };
  // Excel's default password is Excel's alone.
  if (auto failure = FindPassword(path, options, false, opens)) return *failure;
  // Dereferencing `deflated` relies on FindPassword returning no failure only after `opens` has
  // accepted a password.
  return std::unique_ptr<ZipPackage>(new DecryptedContent(package, std::move(*deflated), options));
}

}  // namespace kestrin::sheets
