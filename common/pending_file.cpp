/*
 * Writes an output under a temporary file and renames it over the target at the commit. Create
 * yields an open descriptor, either unnamed or under an exclusive hidden name; Write fills it,
 * then Sync, NameAndClose and the rename follow in that order. The descriptor, the named_ and
 * committed_ flags and the interrupt slot record how far the file has come, and Discard reads them
 * to clean up on destruction.
 */
#include "common/pending_file.h"

#include <atomic>
#include <cerrno>
#include <random>

#include "common/interrupt_cleanup.h"
#include "common/path_parts.h"
#include "common/processes.h"
#include "common/stale_temporaries.h"

namespace kestrin {
namespace {

constexpr std::size_t kWriteChunk = 1 << 16;

// The counter separates names made within one process; the process id and seed separate those of
// different processes. The name stays in the target's folder because a rename cannot cross file
// systems.
std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return FolderOf(target) + "." + NameOf(target) + std::string(kTemporaryMarker) +
         std::to_string(CurrentProcessId()) + "-" + std::to_string(seed % 100000) + "-" +
         std::to_string(counter++);
}

}  // namespace

std::variant<PendingFile, Failure> PendingFile::Create(std::string target, const FileSystem& fs) {
  RemoveStaleTemporaries(target, fs);
  // Unnamed until complete, the file vanishes with the process if it dies.
  if constexpr (kOpenUnnamed != 0) {
    const std::string folder = FolderOf(target);
    const int unnamed =
        fs.Open(folder.empty() ? "." : folder.c_str(), kOpenUnnamed | O_WRONLY, 0666);
    if (unnamed >= 0) {
      std::string temporary = TemporaryName(target);
      return PendingFile(std::move(target), std::move(temporary), unnamed, false, fs);
    }
    // File systems without unnamed files (FAT, network shares, older kernels).
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return FileFailure("write", target, errno);
    }
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = TemporaryName(target);
    // Remembered before the open, so an interrupt just after the file appears still finds its
    // name.
    const int slot = RememberTemporaryFile(temporary.c_str());
    const int fd = fs.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      PendingFile file(std::move(target), std::move(temporary), fd, true, fs);
      file.slot_ = slot;
      return file;
    }
    // Saved first, as later calls may change errno. A name already taken leads to another attempt;
    // other errors end the search.
    const int error = errno;
    ForgetTemporaryFile(slot);
    if (error != EEXIST) return FileFailure("write", target, error);
  }
  return FileFailure("write", target, EEXIST);
}

PendingFile::PendingFile(std::string target, std::string temporary, int fd, bool named,
                         const FileSystem& fs)
    : target_(std::move(target)),
      temporary_(std::move(temporary)),
      fd_(fd),
      named_(named),
      fs_(&fs) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      named_(other.named_),
      synced_(other.synced_),
      committed_(other.committed_),
      slot_(other.slot_),
      fs_(other.fs_) {
  // The destructor of the moved-from object must neither close the descriptor nor forget the slot,
  // which now belong to the new object.
  other.fd_ = -1;
  other.slot_ = -1;
  other.committed_ = true;  // nothing left for the moved-from object to clean up
}

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Discard() {
  if (fd_ >= 0) fs_->Close(fd_);
  fd_ = -1;
  if (named_ && !committed_) fs_->Unlink(temporary_.c_str());
  ForgetTemporaryFile(slot_);
  slot_ = -1;
  committed_ = true;
}

std::optional<Failure> PendingFile::Write(std::string_view bytes) {
  if (fd_ < 0 || synced_) return FileFailure("write", target_, EBADF);
  while (!bytes.empty()) {
    // A write may take fewer bytes than asked, so the loop advances by what was written: 150,000
    // bytes go as 65,536, 65,536 and 18,928 if none falls short.
    const std::size_t size = std::min(bytes.size(), kWriteChunk);
    const ssize_t written = fs_->Write(fd_, bytes.data(), size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return FileFailure("write", target_, errno);
    }
    // Reported as a full disk, since retrying a write that makes no progress could loop forever.
    if (written == 0) return FileFailure("write", target_, ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

std::optional<Failure> PendingFile::CloseForExternalWriter() {
  if (fd_ < 0) return std::nullopt;
  return NameAndClose();
}

std::optional<Failure> PendingFile::Sync() {
  if (fd_ < 0 || synced_) return std::nullopt;
  synced_ = true;
  // A full disk can surface only at fsync or close on some file systems.
  if (fs_->Fsync(fd_) != 0) {
    const int error = errno;
    fs_->Close(fd_);
    fd_ = -1;
    return FileFailure("write", target_, error);
  }
  // An unnamed file stays open until it gets its name at the commit.
  if (!named_) return std::nullopt;
  return NameAndClose();
}

std::optional<Failure> PendingFile::NameAndClose() {
  if (fd_ < 0) return std::nullopt;
  // Taken out of the object first: each path below closes fd itself, and Discard must not close it
  // again.
  const int fd = fd_;
  fd_ = -1;
  // Skipped for a file already named. Otherwise a taken name is swapped for a fresh one, for at
  // most sixteen tries, 0 to 15.
  for (int attempt = 0; !named_; ++attempt) {
    slot_ = RememberTemporaryFile(temporary_.c_str());
    if (fs_->Link(fd, temporary_.c_str()) == 0) {
      named_ = true;
      break;
    }
    const int error = errno;
    ForgetTemporaryFile(slot_);
    slot_ = -1;
    if (error != EEXIST || attempt == 15) {
      fs_->Close(fd);
      return FileFailure("write", target_, error);
    }
    temporary_ = TemporaryName(target_);
  }
  if (fs_->Close(fd) != 0) return FileFailure("write", target_, errno);
  return std::nullopt;
}

std::optional<Failure> PendingFile::SyncAndName() {
  if (auto failure = Sync()) return failure;
  return NameAndClose();
}

std::optional<Failure> PendingFile::Commit() {
  if (auto failure = Sync()) return failure;
  if (auto failure = NameAndClose()) return failure;
  if (fs_->Rename(temporary_.c_str(), target_.c_str()) != 0) {
    return FileFailure("write", target_, errno);
  }
  // Set once the rename has succeeded; until then Discard still unlinks the temporary file.
  committed_ = true;
  ForgetTemporaryFile(slot_);
  slot_ = -1;
  return std::nullopt;
}

}  // namespace kestrin
