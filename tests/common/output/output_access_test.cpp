#include "common/output/output_access.h"

#include <gtest/gtest.h>

#ifdef _WIN32

TEST(output_access, is_skipped_on_windows) {
  GTEST_SKIP()
      << "POSIX permission bits: on Windows an output gets its folder's access control list";
}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "common/output/pending_file.h"
#include "support/failing_file_system.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::FailingFileSystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr gid_t kNoGroup = 65534;  // "nogroup": a group the tests do not run in

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 01000;
}

mode_t ModeOf(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? status.st_mode & 07777 : 01000;
}

// Sets the umask for as long as it lives.
class UmaskFor {
 public:
  explicit UmaskFor(mode_t mask) : earlier_(::umask(mask)) {}
  ~UmaskFor() { ::umask(earlier_); }

 private:
  mode_t earlier_;
};

// The real file system, noting the temporary file's mode at each step: as it
// is made, as it is written, as it gets its name and as it is put in place.
// Refuses unnamed files when told to, as FAT or a network share does.
class ModeWatchingFileSystem : public FileSystem {
 public:
  explicit ModeWatchingFileSystem(bool unnamed_files) : unnamed_files_(unnamed_files) {}

  int Open(const char* path, int flags, mode_t mode) const override {
    if (!unnamed_files_ && (flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    // O_TMPFILE holds O_DIRECTORY's bit: a folder opened to be synced makes nothing.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) made.push_back(mode);
    return FileSystem::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) const override {
    written.push_back(ModeOf(fd));
    return FileSystem::Write(fd, data, size);
  }
  int Link(int fd, const char* path) const override {
    named.push_back(ModeOf(fd));
    return FileSystem::Link(fd, path);
  }
  int Rename(const char* from, const char* to) const override {
    placed.push_back(ModeOf(from));
    return FileSystem::Rename(from, to);
  }

  mutable std::vector<mode_t> made, written, named, placed;

 private:
  bool unnamed_files_;
};

struct AccessCase {
  const char* what;
  mode_t list;  // the source's mode
  mode_t umask;
  mode_t earlier;    // the mode of the output replaced; 0: none
  bool other_group;  // the source (or the earlier output) is of another group
  mode_t expected;
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.what; }

class OutputAccessTest : public ::testing::TestWithParam<AccessCase> {};

// Writes "out.txt" from "list.txt" in `folder` through `fs` and returns the
// mode it ends with.
mode_t WriteOutput(const TempFolder& folder, const AccessCase& c, const FileSystem& fs) {
  WriteBytes(folder / "list.txt", "1;101010101;A;\n");
  EXPECT_EQ(::chmod((folder / "list.txt").c_str(), c.list), 0);
  ::unlink((folder / "out.txt").c_str());
  if (c.earlier != 0) {
    WriteBytes(folder / "out.txt", "earlier");
    EXPECT_EQ(::chmod((folder / "out.txt").c_str(), c.earlier), 0);
  }
  const std::string other = c.earlier != 0 ? folder / "out.txt" : folder / "list.txt";
  if (c.other_group && ::chown(other.c_str(), static_cast<uid_t>(-1), kNoGroup) != 0) return 01000;
  const UmaskFor umask(c.umask);
  auto created = PendingFile::Create(folder / "out.txt", folder / "list.txt", fs);
  auto& file = std::get<PendingFile>(created);
  EXPECT_FALSE(file.Write(std::string(100000, 'x')));
  EXPECT_FALSE(file.Commit());
  return ModeOf(folder / "out.txt");
}

TEST_P(OutputAccessTest, never_open_to_anyone_the_list_or_the_earlier_output_is_closed_to) {
  const AccessCase& c = GetParam();
  if (c.other_group && ::geteuid() != 0) GTEST_SKIP() << "only root can give a file another group";
  // The tests' own temporary folder, and tmpfs.
  std::vector<std::string> bases = {""};
  if (!testing::TmpfsBase().empty()) bases.push_back(testing::TmpfsBase());
  for (const std::string& base : bases) {
    const std::unique_ptr<TempFolder> folder =
        base.empty() ? std::make_unique<TempFolder>() : std::make_unique<TempFolder>(base);
    for (const bool unnamed_files : {true, false}) {
      SCOPED_TRACE((base.empty() ? "test folder, " : "tmpfs, ") +
                   std::string(unnamed_files ? "unnamed" : "named") + " temporary");
      const ModeWatchingFileSystem fs(unnamed_files);
      EXPECT_EQ(WriteOutput(*folder, c, fs), c.expected);
      // Its owner's alone from the start and while written; its access
      // before it has its name (unnamed) or before it is put in place.
      EXPECT_EQ(fs.made, std::vector<mode_t>{kTemporaryMode});
      for (const mode_t mode : fs.written) EXPECT_EQ(mode & 077, 0u);
      EXPECT_EQ(fs.named, unnamed_files ? std::vector<mode_t>{c.expected} : std::vector<mode_t>{});
      EXPECT_EQ(fs.placed, std::vector<mode_t>{c.expected});
      EXPECT_EQ(ReadBytes(*folder / "out.txt"), std::string(100000, 'x'));
      EXPECT_EQ(folder->Entries(), (std::vector<std::string>{"list.txt", "out.txt"}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    output_access, OutputAccessTest,
    ::testing::Values(
        AccessCase{"a 0600 list gives 0600", 0600, 022, 0, false, 0600},
        AccessCase{"a 0640 list keeps its group", 0640, 022, 0, false, 0640},
        AccessCase{"a 0644 list gives 0644 as before", 0644, 022, 0, false, 0644},
        AccessCase{"a 0644 list under umask 077 gives 0600", 0644, 077, 0, false, 0600},
        AccessCase{"umask 002 lets the list's group write", 0664, 002, 0, false, 0664},
        AccessCase{"a 0666 list under umask 002 gives 0664", 0666, 002, 0, false, 0664},
        AccessCase{"umask 027 closes others out of a 0666 list", 0666, 027, 0, false, 0640},
        AccessCase{"a read-only 0400 list gives 0400", 0400, 022, 0, false, 0400},
        AccessCase{"a 0640 list of another group gives no group access", 0640, 022, 0, true, 0600},
        AccessCase{"a 0644 list of another group: everyone may read", 0644, 022, 0, true, 0644},
        AccessCase{"a narrower earlier output 0600 stays 0600", 0644, 022, 0600, false, 0600},
        AccessCase{"a narrower earlier output 0640 stays 0640", 0644, 022, 0640, false, 0640},
        AccessCase{"a wider earlier output 0666 does not widen", 0640, 022, 0666, false, 0640},
        AccessCase{"an earlier 0640 output of another group", 0644, 022, 0640, true, 0600}));

TEST(output_access, the_umask_is_read_without_being_changed) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{002}}) {
    const UmaskFor umask(mask);
    EXPECT_EQ(CurrentUmask(), mask);
    EXPECT_EQ(::umask(mask), mask);
  }
}

TEST(output_access, a_source_that_cannot_be_looked_at_leaves_the_owner_alone) {
  TempFolder folder;
  const UmaskFor umask(022);
  auto created = PendingFile::Create(folder / "out.txt", folder / "gone.txt");
  ASSERT_FALSE(std::get<PendingFile>(created).Commit());
  EXPECT_EQ(ModeOf(folder / "out.txt"), 0600u);
}

// Where the mode cannot be changed, the file keeps the temporary's: narrower
// than the output may be, so the run goes on.
TEST(output_access, a_mode_that_cannot_be_changed_leaves_the_owners_file) {
  TempFolder folder;
  WriteBytes(folder / "list.txt", "list");
  ::chmod((folder / "list.txt").c_str(), 0644);
  const UmaskFor umask(022);
  const FailingFileSystem fs(FailingFileSystem::Call::kFchmod, 1, EPERM);
  auto created = PendingFile::Create(folder / "out.txt", folder / "list.txt", fs);
  ASSERT_FALSE(std::get<PendingFile>(created).Commit());
  EXPECT_EQ(ModeOf(folder / "out.txt"), 0600u);
}

// A file system that gives every file 0755 and refuses to change it (as FAT
// mounted for all to read): an output of a private list is refused.
class FatFileSystem : public FileSystem {
 public:
  int Fstat(int fd, struct stat* status) const override {
    const int result = FileSystem::Fstat(fd, status);
    status->st_mode = (status->st_mode & ~07777) | 0755;
    return result;
  }
  int Fchmod(int, mode_t) const override {
    errno = EPERM;
    return -1;
  }
};

TEST(output_access, a_file_system_that_keeps_files_open_to_all_is_told) {
  TempFolder folder;
  WriteBytes(folder / "list.txt", "list");
  ::chmod((folder / "list.txt").c_str(), 0600);
  WriteBytes(folder / "out.txt", "earlier");
  const FatFileSystem fs;
  {
    auto created = PendingFile::Create(folder / "out.txt", folder / "list.txt", fs);
    const auto failure = std::get<PendingFile>(created).Commit();
    ASSERT_TRUE(failure);
    EXPECT_EQ(Sentence(*failure),
              "cannot write \"" + folder / "out.txt" +
                  "\": its folder's file system cannot keep it as private as the file it comes "
                  "from (Operation not permitted)");
  }
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "earlier");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"list.txt", "out.txt"}));
}

}  // namespace
}  // namespace kestrin

#endif
