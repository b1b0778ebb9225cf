#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/output/output_access.h"
#include "common/system/file_system.h"

namespace kestrin {

// Why an output cannot be written where a folder has its name.
inline constexpr std::string_view kFolderInTheWay = "it is a folder: rename or move it";

// An output file written beside its final name and renamed over it only when
// complete, so a failure never leaves a half-written file and an earlier file
// of that name survives. Dropped without Commit, the temporary file goes.
// Where the file system allows, the file has no name until the commit, so a
// process that dies while writing leaves nothing; elsewhere its hidden name
// is removed by the next Create in the same folder (SweepFolder). The
// temporary file is its owner's alone (kTemporaryMode) until, just before it
// gets its name, it is given the access of an output made from its source
// (OutputAccess).
class PendingFile {
 public:
  // Creates the temporary file in the target's folder, first putting right
  // what dead processes left there (SweepFolder). A target that is a folder
  // is refused (kFolderInTheWay). `source` is the file the output is made
  // from: the output is never open to anyone it is closed to.
  static std::variant<PendingFile, Failure> Create(std::string target, const std::string& source,
                                                   const FileSystem& fs = RealFileSystem());

  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  // Appends bytes; failures are reported against the target's name.
  std::optional<Failure> Write(std::string_view bytes);

  // A path by which a writer that opens files itself (a library) fills the
  // file: the unnamed file's /proc/self/fd path where there is one, else its
  // hidden name beside the target (always on Windows, which has no unnamed
  // files). The file stays open here; Commit syncs and places what the other
  // writer left in it.
  std::variant<std::string, Failure> PathForExternalWriter();

  // Flushes the bytes to the disk; a full disk that only shows at the flush
  // is told here, before anything is replaced. No more writes after it.
  std::optional<Failure> Sync();

  // Narrows the access the output will have to that of the file at
  // `replaced` (an earlier output it replaces), when there is one. Only
  // before SyncAndName.
  void NarrowTo(const std::string& replaced);

  // Syncs, gives the file its access and its hidden name, and closes it:
  // ready for a commit of several files together (common/output/pending_set.h) to
  // name in its journal.
  std::optional<Failure> SyncAndName();

  // Syncs, narrows the access to that of the earlier target when not yet
  // named, then renames the temporary file over the target and syncs the
  // folder, so that the file is on the disk under its name once this returns.
  std::optional<Failure> Commit();
  // The same without syncing the folder: for a commit of several files,
  // which syncs the folder once for all of them (common/pending_set.h).
  std::optional<Failure> PutInPlace();

  const std::string& target() const { return target_; }
  // The hidden name the file has from SyncAndName or the commit on (and from
  // the start where the file system has no unnamed files).
  const std::string& temporary() const { return temporary_; }

 private:
  PendingFile(std::string target, std::string temporary, int fd, bool named, OutputAccess access,
              const FileSystem& fs);
  // Gives an unnamed file its hidden name, without closing it.
  std::optional<Failure> Name();
  // Gives the file its access and its hidden name; closes the file.
  std::optional<Failure> NameAndClose();
  void Discard();

  std::string target_;
  std::string temporary_;
  int fd_;
  bool named_;  // the temporary name exists in the folder
  bool synced_ = false;
  bool reopen_ = false;  // closed for another writer: opened again to be synced
  bool committed_ = false;
  int slot_ = -1;  // the temporary name, for removal on a signal
  OutputAccess access_;
  const FileSystem* fs_;
};

// Syncs the folder `folder` (as SplitPath gives folders): the names made or
// changed in it are then on the disk. A file system that cannot sync folders
// is left to its own order.
void SyncFolder(const std::string& folder, const FileSystem& fs);

}  // namespace kestrin
