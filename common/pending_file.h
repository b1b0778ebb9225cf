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
// Where the file system allows, the file has no name until the commit, so a
// process that dies while writing leaves nothing; elsewhere its hidden name
// is removed by the next Create for the same target.
class PendingFile {
 public:
  // Creates the temporary file in the target's folder, first removing those
  // that dead processes left there for the same target.
  static std::variant<PendingFile, Failure> Create(std::string target,
                                                   const FileSystem& fs = RealFileSystem());

  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  // Appends bytes; failures are reported against the target's name.
  std::optional<Failure> Write(std::string_view bytes);

  // Names and closes the temporary file, leaving it for another writer to
  // fill by name (a library that opens files itself); Commit still renames it.
  std::optional<Failure> CloseForExternalWriter();

  // Flushes the bytes to the disk; a full disk that only shows at the flush
  // is told here, before anything is replaced. No more writes after it.
  std::optional<Failure> Sync();

  // Syncs and gives the file its hidden name, closed: ready for a commit of
  // several files together (common/pending_set.h) to name in its journal.
  std::optional<Failure> SyncAndName();

  // Syncs, then renames the temporary file over the target.
  std::optional<Failure> Commit();

  const std::string& target() const { return target_; }
  // The hidden name the file has from CloseForExternalWriter, SyncAndName or
  // the commit on.
  const std::string& temporary() const { return temporary_; }

 private:
  PendingFile(std::string target, std::string temporary, int fd, bool named, const FileSystem& fs);
  // Gives an unnamed file its hidden name; closes the file.
  std::optional<Failure> NameAndClose();
  void Discard();

  std::string target_;
  std::string temporary_;
  int fd_;
  bool named_;  // the temporary name exists in the folder
  bool synced_ = false;
  bool committed_ = false;
  int slot_ = -1;  // the temporary name, for removal on a signal
  const FileSystem* fs_;
};

}  // namespace kestrin
