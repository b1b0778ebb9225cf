#include "common/output/pending_set.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/output/folder_sweep.h"
#include "common/system/utf8_path.h"
#include "support/child_process.h"
#include "support/error_texts.h"
#include "support/failing_file_system.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::FailingFileSystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Files = std::map<std::string, std::string>;  // every entry of a folder: name, bytes

// No source file: the outputs are their owner's alone.
const std::string kNoSource;

Files FilesIn(const TempFolder& folder) {
  Files files;
  for (const std::string& name : folder.Entries()) files[name] = ReadBytes(folder / name);
  return files;
}

void Put(const TempFolder& folder, const Files& files) {
  for (const std::string& name : folder.Entries()) {
    std::filesystem::remove(PathFromUtf8(folder / name));
  }
  for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
}

// Outputs are "out.txt" and "part N.txt"; "list.txt" is not one.
bool IsOutput(std::string_view name) { return name == "out.txt" || name.starts_with("part "); }

const Files kEarlier = {{"out.txt", "earlier out"},
                        {"part 1.txt", "earlier part 1"},
                        {"part 2.txt", "earlier part 2"},
                        {"list.txt", "the list"}};
const Files kNew = {{"out.txt", "new out"}, {"part 1.txt", "new part 1"}, {"list.txt", "the list"}};

// Writes kNew's outputs as pending files and commits them.
std::optional<Failure> CommitNewSet(const TempFolder& folder, const FileSystem& fs) {
  std::vector<PendingFile> pending;
  for (const char* name : {"part 1.txt", "out.txt"}) {
    auto created = PendingFile::Create(folder / name, kNoSource, fs);
    if (auto* failure = std::get_if<Failure>(&created)) return *failure;
    pending.push_back(std::move(std::get<PendingFile>(created)));
    if (auto failure = pending.back().Write(kNew.at(name))) return failure;
  }
  std::vector<PendingFile*> files;
  files.reserve(pending.size());
  for (PendingFile& file : pending) files.push_back(&file);
  return CommitPendingSet(folder.path(), files, IsOutput, fs);
}

TEST(pending_set, replaces_every_earlier_output_and_leaves_nothing_hidden) {
  TempFolder folder;
  Put(folder, kEarlier);
  ASSERT_FALSE(CommitNewSet(folder, RealFileSystem()));
  EXPECT_EQ(FilesIn(folder), kNew);  // "part 2.txt" went, "list.txt" stayed
}

#ifndef _WIN32
// The file system, noting what each sync and each change of a name was for.
class SyncWatchingFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override {
    const int fd = FileSystem::Open(path, flags, mode);
    if (fd >= 0) opened[fd] = (flags & O_TMPFILE) == O_TMPFILE ? "a new file" : NameOf(path);
    return fd;
  }
  int Fsync(int fd) const override {
    steps.push_back("sync " + opened[fd]);
    return FileSystem::Fsync(fd);
  }
  int Rename(const char* from, const char* to) const override {
    steps.push_back("rename");
    return FileSystem::Rename(from, to);
  }
  int Unlink(const char* path) const override {
    steps.push_back("unlink");
    return FileSystem::Unlink(path);
  }
  static std::string NameOf(const char* path) {
    std::string_view text = path;
    if (text.size() > 1 && text.ends_with('/')) text.remove_suffix(1);  // a folder's path
    return std::string(text.substr(text.find_last_of('/') + 1));
  }
  mutable std::map<int, std::string> opened;
  mutable std::vector<std::string> steps;
};

// Each file and the journal are synced once, before any name changes; the
// folder once, when every name is in place, so the new set is on the disk
// when the commit returns.
TEST(pending_set, syncs_each_file_once_and_the_folder_once_at_the_end) {
  TempFolder folder;
  Put(folder, kEarlier);
  const SyncWatchingFileSystem fs;
  ASSERT_FALSE(CommitNewSet(folder, fs));
  const auto first_name_change = std::find_if(fs.steps.begin(), fs.steps.end(), [](auto& step) {
    return step == "rename" || step == "unlink";
  });
  const std::vector<std::string> syncs_before(fs.steps.begin(), first_name_change);
  ASSERT_EQ(syncs_before.size(), 3u);  // the two files, then the journal's draft
  EXPECT_EQ(syncs_before[0], "sync a new file");
  EXPECT_EQ(syncs_before[1], "sync a new file");
  EXPECT_TRUE(syncs_before[2].starts_with("sync ..kestrin-commit-")) << syncs_before[2];
  const std::string folder_name = SyncWatchingFileSystem::NameOf(folder.path().c_str());
  EXPECT_EQ(fs.steps.back(), "sync " + folder_name);
  EXPECT_EQ(std::count(fs.steps.begin(), fs.steps.end(), "sync " + folder_name), 1);
  EXPECT_EQ(FilesIn(folder), kNew);
}

// A file committed alone: synced, put in place, then its folder synced.
TEST(pending_set, a_file_committed_alone_is_synced_and_then_its_folder) {
  TempFolder folder;
  const SyncWatchingFileSystem fs;
  auto created = PendingFile::Create(folder / "out.txt", kNoSource, fs);
  ASSERT_TRUE(std::holds_alternative<PendingFile>(created));
  PendingFile& file = std::get<PendingFile>(created);
  ASSERT_FALSE(file.Write("new out"));
  ASSERT_FALSE(file.Commit());
  const std::string folder_name = SyncWatchingFileSystem::NameOf(folder.path().c_str());
  EXPECT_EQ(fs.steps,
            (std::vector<std::string>{"sync a new file", "rename", "sync " + folder_name}));
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "new out");
}
#endif

// A file marked read-only (on Windows its attribute, which files copied from a
// mail or a CD often have) is replaced as any other: on Linux only the folder
// decides. Set aside and then removed, it leaves no hidden copy of its payees.
TEST(pending_set, earlier_outputs_marked_read_only_are_replaced_and_leave_nothing_hidden) {
  TempFolder folder;
  Put(folder, kEarlier);
  for (const char* name : {"part 1.txt", "part 2.txt"}) {
    std::filesystem::permissions(PathFromUtf8(folder / name), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }
  ASSERT_FALSE(CommitNewSet(folder, RealFileSystem()));
  EXPECT_EQ(FilesIn(folder), kNew);
}

// Whichever step fails, the earlier outputs are all back, the new ones gone,
// and no hidden file is left.
class FailedStepTest : public ::testing::TestWithParam<std::pair<FailingFileSystem::Call, int>> {};

TEST_P(FailedStepTest, puts_every_earlier_output_back) {
  TempFolder folder;
  Put(folder, kEarlier);
  const FailingFileSystem fs(GetParam().first, GetParam().second, EIO);
  const auto failure = CommitNewSet(folder, fs);
  ASSERT_TRUE(failure);
  EXPECT_NE(Sentence(*failure).find(testing::kDeviceError), std::string::npos)
      << Sentence(*failure);
  EXPECT_EQ(FilesIn(folder), kEarlier);
}

// Renames: 1 the journal into place, 2 to 4 the three earlier outputs aside,
// 5 and 6 the new files into place. Unlinks: 1 the journal. Opens, writes
// and syncs after the two files' own: the journal's.
INSTANTIATE_TEST_SUITE_P(pending_set, FailedStepTest,
                         ::testing::Values(std::pair{FailingFileSystem::Call::kRename, 1},
                                           std::pair{FailingFileSystem::Call::kRename, 2},
                                           std::pair{FailingFileSystem::Call::kRename, 4},
                                           std::pair{FailingFileSystem::Call::kRename, 5},
                                           std::pair{FailingFileSystem::Call::kRename, 6},
                                           std::pair{FailingFileSystem::Call::kUnlink, 1},
                                           std::pair{FailingFileSystem::Call::kOpen, 3},
                                           std::pair{FailingFileSystem::Call::kWrite, 3},
                                           std::pair{FailingFileSystem::Call::kFsync, 3}));

#ifndef _WIN32
// Where files can be unnamed they get their names after the journal is
// written: a name refused then is undone from the journal.
INSTANTIATE_TEST_SUITE_P(pending_set_names, FailedStepTest,
                         ::testing::Values(std::pair{FailingFileSystem::Call::kLink, 1},
                                           std::pair{FailingFileSystem::Call::kLink, 2}));
#endif

TEST(pending_set, failures_of_the_journal_name_the_folder) {
  TempFolder folder;
  Put(folder, kEarlier);
  const FailingFileSystem fs(FailingFileSystem::Call::kOpen, 3, ENOSPC);
  const auto failure = CommitNewSet(folder, fs);
  ASSERT_TRUE(failure);
  EXPECT_EQ(Sentence(*failure),
            "cannot write into \"" + folder.path() + "\": " + std::string(testing::kDiskFull));
}

// The real file system, but the process kills itself on its Nth call, as a
// crash would end it.
class KillingFileSystem : public FileSystem {
 public:
  explicit KillingFileSystem(int nth) : nth_(nth) {}
  int Open(const char* path, int flags, mode_t mode) const override {
    Step();
    return FileSystem::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) const override {
    Step();
    return FileSystem::Write(fd, data, size);
  }
  int Fsync(int fd) const override {
    Step();
    return FileSystem::Fsync(fd);
  }
  int Close(int fd) const override {
    Step();
    return FileSystem::Close(fd);
  }
  int Rename(const char* from, const char* to) const override {
    Step();
    return FileSystem::Rename(from, to);
  }
  int Unlink(const char* path) const override {
    Step();
    return FileSystem::Unlink(path);
  }
  int Link(int fd, const char* path) const override {
    Step();
    return FileSystem::Link(fd, path);
  }
  int steps() const { return steps_; }

 private:
  void Step() const {
#ifndef _WIN32
    if (++steps_ == nth_) ::kill(::getpid(), SIGKILL);
#endif
  }
  int nth_;  // 0: never
  mutable int steps_ = 0;
};

// Killed at any step, the commit leaves the earlier outputs or the new ones
// once the next commit in the folder has undone what was left.
TEST(pending_set, a_commit_cut_short_at_any_step_is_undone_by_the_next) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows cannot fork a test into a child to kill it";
#else
  TempFolder folder;
  Put(folder, kEarlier);
  const KillingFileSystem counting(0);
  ASSERT_FALSE(CommitNewSet(folder, counting));
  for (int nth = 1; nth <= counting.steps(); ++nth) {
    Put(folder, kEarlier);
    const pid_t child = ::fork();
    if (child == 0) {
      CommitNewSet(folder, KillingFileSystem(nth));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "step " << nth;
    SweepFolder(folder.path());
    const Files left = FilesIn(folder);
    EXPECT_TRUE(left == kEarlier || left == kNew) << "killed at step " << nth;
  }
#endif
}

}  // namespace
}  // namespace kestrin
