/*
 * Hashes a file in one pass, feeding each piece of up to 256 KiB to a running SHA-256, and looks
 * up the modification time by path once the descriptor is closed. DigestFile and Sha256Hex both go
 * through Sha256Hasher, which keeps Nettle's context behind a pointer so that the header needs no
 * Nettle include.
 */
#include "common/input/file_digest.h"

#include <nettle/sha2.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/input/read_file.h"
#include "common/system/utf8_path.h"

namespace kestrin {
namespace {

// The file system seam's status has no times (the Windows side gives none),
// so the time comes from the standard library, by the file's name.
std::optional<std::time_t> ModificationTime(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(PathFromUtf8(path), error);
  if (error) return std::nullopt;
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it becomes a time_t.
  const auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
}

}  // namespace

std::variant<FileDigest, Failure> DigestFile(const std::string& path, const FileSystem& fs) {
  auto opened = OpenRegularFile(path, fs);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  const int fd = std::get<OpenedFile>(opened).fd;

  Sha256Hasher hash;
  FileDigest digest;
  std::vector<std::uint8_t> buffer(std::size_t{256} * 1024);
  for (;;) {
    const ssize_t got = fs.Read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      // Close may overwrite errno, so the reason is saved first.
      const int error = errno;
      fs.Close(fd);
      return FileFailure("read", path, error);
    }
    if (got == 0) break;
    hash.Add({reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(got)});
    // Counts the bytes hashed rather than the size at opening, so size and sha256 describe the
    // same bytes even if the file grew meanwhile.
    digest.size += static_cast<std::uint64_t>(got);
  }
  fs.Close(fd);
  digest.sha256 = hash.Hex();
  digest.modified = ModificationTime(path);
  return digest;
}

struct Sha256Hasher::State {
  sha256_ctx context;
};

Sha256Hasher::Sha256Hasher() : state_(std::make_unique<State>()) { sha256_init(&state_->context); }
// Defaulted here, where State is complete, because unique_ptr must be able to delete it.
Sha256Hasher::~Sha256Hasher() = default;

void Sha256Hasher::Add(std::string_view bytes) {
  sha256_update(&state_->context, bytes.size(),
                reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

std::string Sha256Hasher::Hex() const {
  // Nettle's digest starts the context afresh: a copy is finished instead.
  sha256_ctx finished = state_->context;
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&finished, digest.size(), digest.data());
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(digest.size() * 2);
  for (const std::uint8_t b : digest) {
    // High half first: 0xa7 gives 10, 'a', then 7, '7'.
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256Hasher hash;
  hash.Add(bytes);
  return hash.Hex();
}

}  // namespace kestrin
