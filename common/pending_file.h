#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/file_system.h"

namespace kestrin {

// An output file written beside its final name and renamed over it only when
// complete, so a failure never leaves a half-written file and an earlier file
// of that name survives. Dropped without Commit, the temporary file goes.
class PendingFile {
 public:
  // Creates the temporary file in the target's folder.
  static std::variant<PendingFile, Failure> Create(std::string target,
                                                   const FileSystem& fs = RealFileSystem());

  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  // Appends bytes; failures are reported against the target's name.
  std::optional<Failure> Write(std::string_view bytes);

  // Closes the temporary file, leaving it for another writer to fill by name
  // (a library that opens files itself); Commit still renames it.
  std::optional<Failure> CloseForExternalWriter();

  // Flushes the bytes to the disk and closes the temporary file; a full disk
  // that only shows at the flush is told here, before anything is replaced.
  std::optional<Failure> Sync();

  // Syncs, then renames the temporary file over the target.
  std::optional<Failure> Commit();

  // Commits, keeping the file it replaces under the temporary name until this
  // object goes, so that UndoCommit can put it back.
  std::optional<Failure> CommitKeepingEarlier();

  // After CommitKeepingEarlier: the target is again what it was before (the
  // earlier file, or no file). Where the file system cannot swap names, the
  // earlier file was replaced outright and stays replaced.
  void UndoCommit();

  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }

 private:
  PendingFile(std::string target, std::string temporary, int fd, const FileSystem& fs);
  void Discard();

  std::string target_;
  std::string temporary_;
  int fd_;
  bool committed_ = false;
  bool earlier_kept_ = false;    // the temporary name holds the replaced file
  bool target_was_new_ = false;  // there was no file to replace
  const FileSystem* fs_;
};

}  // namespace kestrin
