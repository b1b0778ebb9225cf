#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "failure.h"
#include "file_system.h"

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

  // Flushes, closes and renames the temporary file over the target.
  std::optional<Failure> Commit();

  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }

 private:
  PendingFile(std::string target, std::string temporary, int fd, const FileSystem& fs);
  void Discard();

  std::string target_;
  std::string temporary_;
  int fd_;
  bool committed_ = false;
  const FileSystem* fs_;
};

}  // namespace kestrin
