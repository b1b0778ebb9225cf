#include "common/output/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/output/folder_sweep.h"
#include "common/output/interrupt_cleanup.h"
#include "common/output/stale_temporaries.h"
#include "common/system/path_parts.h"

namespace kestrin {
namespace {

constexpr std::size_t kWriteChunk = 1 << 16;

// The folder of `target` as SplitPath gives folders ("" for "/"); "." for a bare name.
std::string FolderOfTarget(const std::string& target) {
  std::string folder = FolderOf(target);
  if (folder.empty()) return ".";
  folder.pop_back();  // the separator
  return folder;
}

}  // namespace

std::variant<PendingFile, Failure> PendingFile::Create(std::string target,
                                                       const std::string& source,
                                                       const FileSystem& fs) {
  SweepFolder(FolderOfTarget(target), fs);
  // A folder of the output's name would be replaced by nothing, and is told
  // before anything is written.
  struct stat status {};
  if (fs.Stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    return FileFailure("write", target, kFolderInTheWay);
  }
  // Unnamed until complete, the file vanishes with the process if it dies.
  if constexpr (kOpenUnnamed != 0) {
    const std::string folder = FolderOf(target);
    const int unnamed =
        fs.Open(folder.empty() ? "." : folder.c_str(), kOpenUnnamed | O_WRONLY, kTemporaryMode);
    if (unnamed >= 0) {
      std::string temporary = TemporaryName(target);
      const OutputAccess access = OutputAccess::For(unnamed, source, fs);
      return PendingFile(std::move(target), std::move(temporary), unnamed, false, access, fs);
    }
    // File systems without unnamed files (FAT, network shares, older kernels).
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return FileFailure("write", target, errno);
    }
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = TemporaryName(target);
    const int slot = RememberTemporaryFile(temporary.c_str());
    const int fd = fs.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, kTemporaryMode);
    if (fd >= 0) {
      TemporaryFileMade(slot);
      const OutputAccess access = OutputAccess::For(fd, source, fs);
      PendingFile file(std::move(target), std::move(temporary), fd, true, access, fs);
      file.slot_ = slot;
      return file;
    }
    const int error = errno;
    ForgetTemporaryFile(slot);
    if (error != EEXIST) return FileFailure("write", target, error);
  }
  return FileFailure("write", target, EEXIST);
}

PendingFile::PendingFile(std::string target, std::string temporary, int fd, bool named,
                         OutputAccess access, const FileSystem& fs)
    : target_(std::move(target)),
      temporary_(std::move(temporary)),
      fd_(fd),
      named_(named),
      access_(access),
      fs_(&fs) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(other.fd_),
      named_(other.named_),
      synced_(other.synced_),
      reopen_(other.reopen_),
      committed_(other.committed_),
      slot_(other.slot_),
      access_(other.access_),
      fs_(other.fs_) {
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
    const std::size_t size = std::min(bytes.size(), kWriteChunk);
    const ssize_t written = fs_->Write(fd_, bytes.data(), size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return FileFailure("write", target_, errno);
    }
    if (written == 0) return FileFailure("write", target_, ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

std::variant<std::string, Failure> PendingFile::PathForExternalWriter() {
  if (fd_ < 0 || synced_) return FileFailure("write", target_, EBADF);
  if (!named_) {
    const std::string proc_path = "/proc/self/fd/" + std::to_string(fd_);
    struct stat status {};
    if (fs_->Stat(proc_path.c_str(), &status) == 0) return proc_path;
    // Without /proc (a chroot, a bare container) the file needs its name now.
    if (auto failure = Name()) return *failure;
  }
#ifdef _WIN32
  // A library may open the file without sharing it (minizip does), which a handle open
  // here would refuse: the file is closed for it, and opened again by name to be synced.
  const int fd = fd_;
  fd_ = -1;
  reopen_ = true;
  if (fs_->Close(fd) != 0) return FileFailure("write", target_, errno);
#endif
  return temporary_;
}

std::optional<Failure> PendingFile::Sync() {
  if (fd_ < 0 && reopen_ && !synced_) {
    reopen_ = false;
    // For writing: Windows flushes no file open only for reading.
    fd_ = fs_->Open(temporary_.c_str(), O_WRONLY, 0);
    if (fd_ < 0) return FileFailure("write", target_, errno);
  }
  if (fd_ < 0 || synced_) return std::nullopt;
  synced_ = true;
  // A full disk can surface only at fsync or close on some file systems.
  if (fs_->Fsync(fd_) != 0) {
    const int error = errno;
    fs_->Close(fd_);
    fd_ = -1;
    return FileFailure("write", target_, error);
  }
  return std::nullopt;
}

void PendingFile::NarrowTo(const std::string& replaced) {
  if (fd_ >= 0) access_.NarrowTo(replaced, *fs_);
}

std::optional<Failure> PendingFile::Name() {
  for (int attempt = 0; !named_; ++attempt) {
    slot_ = RememberTemporaryFile(temporary_.c_str());
    if (fs_->Link(fd_, temporary_.c_str()) == 0) {
      TemporaryFileMade(slot_);
      named_ = true;
      break;
    }
    const int error = errno;
    ForgetTemporaryFile(slot_);
    slot_ = -1;
    if (error != EEXIST || attempt == 15) return FileFailure("write", target_, error);
    temporary_ = TemporaryName(target_);
  }
  return std::nullopt;
}

std::optional<Failure> PendingFile::NameAndClose() {
  if (fd_ < 0) return std::nullopt;
  const int fd = fd_;
  const auto fail = [&](Failure failure) {
    fs_->Close(fd);
    fd_ = -1;
    return failure;
  };
  // The access comes before the name: nobody else can open it before then.
  if (const int error = access_.ApplyTo(fd, *fs_); error != 0) {
    return fail(FileFailure("write", target_,
                            "its folder's file system cannot keep it as private as the file it "
                            "comes from (" +
                                ErrorText(error) + ")"));
  }
  if (auto failure = Name()) return fail(*failure);
  fd_ = -1;
  if (fs_->Close(fd) != 0) return FileFailure("write", target_, errno);
  return std::nullopt;
}

std::optional<Failure> PendingFile::SyncAndName() {
  if (auto failure = Sync()) return failure;
  return NameAndClose();
}

std::optional<Failure> PendingFile::Commit() {
  if (auto failure = PutInPlace()) return failure;
  const std::string folder = FolderOf(target_);  // "" for a target in the working folder
  SyncFolder(folder.empty() ? "." : folder, *fs_);
  return std::nullopt;
}

std::optional<Failure> PendingFile::PutInPlace() {
  NarrowTo(target_);
  if (auto failure = SyncAndName()) return failure;
  if (fs_->Rename(temporary_.c_str(), target_.c_str()) != 0) {
    return FileFailure("write", target_, errno);
  }
  committed_ = true;
  ForgetTemporaryFile(slot_);
  slot_ = -1;
  return std::nullopt;
}

void SyncFolder(const std::string& folder, const FileSystem& fs) {
  const int fd = fs.Open(FolderPath(folder).c_str(), O_RDONLY | kOpenFolder, 0);
  if (fd < 0) return;
  fs.Fsync(fd);
  fs.Close(fd);
}

}  // namespace kestrin
