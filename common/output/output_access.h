#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "common/system/file_system.h"

namespace kestrin {

// A temporary output is readable and writable by its owner alone from the
// moment it is made, whatever the umask, so nobody else can open it while
// it is written; it gets its OutputAccess just before it is given its name.
inline constexpr mode_t kTemporaryMode = 0600;

// Who may read and write an output once it is in place. Payee lists and
// results files hold Social Security numbers, so an output is never open to
// anyone its source is closed to: it gets the permission bits the umask
// gives, less those its source lacks, less those any earlier output it
// replaces lacks. A group's bits count only for that group: where the
// output's group is not the other file's, the output's group gets no more
// than that file gives everyone. Nothing is chowned; the output belongs to
// whoever runs Kestrin.
//
// These are POSIX permission bits. On Windows a new file inherits its
// folder's access control list, as every file a program makes there does, and
// an output keeps what its folder gives: nothing here changes it (the mode
// bits of the C library's files say nothing about who may read them).
class OutputAccess {
 public:
  // For the new file open on `fd`, made from `source`. A source that cannot
  // be looked at leaves the owner alone with access.
  static OutputAccess For(int fd, const std::string& source, const FileSystem& fs);

  // Narrows it to the file at `replaced`, when there is one.
  void NarrowTo(const std::string& replaced, const FileSystem& fs);

  // Gives the file open on `fd` this access. Returns 0, or the errno of the
  // change when the file is left open to more people than this allows (where
  // a file system cannot change modes, as FAT, one no wider passes).
  int ApplyTo(int fd, const FileSystem& fs) const;

  mode_t mode() const { return mode_; }

 private:
#ifdef _WIN32
  using GroupId = unsigned;  // files have no group there
#else
  using GroupId = gid_t;
#endif
  OutputAccess(mode_t mode, GroupId group) : mode_(mode), group_(group) {}
  void NarrowBy(const struct stat& reference);

  mode_t mode_;
  GroupId group_;  // the output's group
};

// The process's umask, read without setting it (another thread creating a
// file meanwhile would get the wrong one).
mode_t CurrentUmask();

}  // namespace kestrin
