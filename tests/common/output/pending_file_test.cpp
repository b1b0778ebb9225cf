/*
 * Drives PendingFile through its life: Create gives either the file or a Failure, Write fills a
 * temporary, and Commit puts that in the target's place, while destruction without a commit
 * discards it. The tests look at the folder from outside, comparing its entries and the target's
 * bytes before and after each stage. File systems that refuse or fail a chosen call are passed to
 * Create to reach the error paths and the hidden-name fallback. Inner blocks matter throughout:
 * they end the PendingFile's life before the folder is checked.
 */
#include "common/output/pending_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/system/processes.h"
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

// No source file: the outputs are their owner's alone (output_access_test
// has the rest).
const std::string kNoSource;

TEST(pending_file, commit_replaces_the_target_and_leaves_nothing_else) {
  TempFolder folder;
  WriteBytes(folder / "out.txt", "old");
  auto created = PendingFile::Create(folder / "out.txt", kNoSource);
  auto& file = std::get<PendingFile>(created);
  // Write and Commit return an optional failure, so ASSERT_FALSE means the call succeeded.
  ASSERT_FALSE(file.Write(std::string(200000, 'x')));
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "old");  // untouched until the commit
  ASSERT_FALSE(file.Commit());
  EXPECT_EQ(ReadBytes(folder / "out.txt"), std::string(200000, 'x'));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
}

// As on Linux, where only the folder decides, a read-only earlier file (on
// Windows its attribute) is replaced.
TEST(pending_file, commit_replaces_a_read_only_target) {
  TempFolder folder;
  WriteBytes(folder / "out.txt", "old");
  std::filesystem::permissions(PathFromUtf8(folder / "out.txt"),
                               std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  auto created = PendingFile::Create(folder / "out.txt", kNoSource);
  auto& file = std::get<PendingFile>(created);
  ASSERT_FALSE(file.Write("new"));
  ASSERT_FALSE(file.Commit());
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "new");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
}

TEST(pending_file, dropped_without_commit_removes_its_temporary_file) {
  TempFolder folder;
  {
    // The block destroys the variant, and the PendingFile in it, before the folder is listed;
    // without it the cleanup would not have run yet.
    auto created = PendingFile::Create(folder / "out.txt", kNoSource);
    ASSERT_FALSE(std::get<PendingFile>(created).Write("partial"));
  }
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(pending_file, a_failing_write_in_the_middle_keeps_the_old_file) {
  TempFolder folder;
  WriteBytes(folder / "out.txt", "old");
  // The third write call fails with ENOSPC, after two have succeeded. The 1 << 20 bytes (1048576)
  // written below must therefore reach the file system in at least three calls, or no failure
  // would come back.
  const FailingFileSystem fs(FailingFileSystem::Call::kWrite, 3, ENOSPC);
  {
    auto created = PendingFile::Create(folder / "out.txt", kNoSource, fs);
    auto failure = std::get<PendingFile>(created).Write(std::string(1 << 20, 'x'));
    ASSERT_TRUE(failure);
    EXPECT_EQ(Sentence(*failure),
              "cannot write \"" + folder / "out.txt" + "\": " + std::string(testing::kDiskFull));
  }
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "old");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
}

TEST(pending_file, a_folder_that_does_not_exist_is_named) {
  TempFolder folder;
  // The missing folder is noticed by Create itself, before anything is written, and the message
  // carries the whole target path rather than the folder's alone.
  auto created = PendingFile::Create(folder / "nowhere/out.txt", kNoSource);
  ASSERT_TRUE(std::holds_alternative<Failure>(created));
  EXPECT_EQ(Sentence(std::get<Failure>(created)), "cannot write \"" + folder / "nowhere/out.txt" +
                                                      "\": " + std::string(testing::kNoSuchFolder));
}

// A file system without unnamed files, as every Windows one is: the
// temporary file has its hidden name from the start, and still goes when
// dropped or committed.
class NoUnnamedFiles : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override {
    // Both halves are needed. Where kOpenUnnamed is 0, the masked comparison would be 0 == 0 and
    // refuse every open; where it has several bits, an ordinary open may share some of them, so
    // all must be present.
    if (kOpenUnnamed != 0 && (flags & kOpenUnnamed) == kOpenUnnamed) {
      // This error makes Create fall back to a hidden name; EACCES, tried in the last test, does
      // not.
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
};

struct NamingCase {
  const char* what;
  bool unnamed_files;  // the file system offers them
  bool commit;
};

// googletest finds this by argument-dependent lookup and prints the case's words instead of its
// raw bytes.
void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.what; }

class NamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NamingTest, the_temporary_file_is_seen_only_when_it_must_be) {
  const NamingCase& c = GetParam();
  if (c.unnamed_files && kOpenUnnamed == 0) GTEST_SKIP() << "this system has no unnamed files";
  TempFolder folder;
  // Declared outside the block below so that it outlives the PendingFile created with it, whose
  // destruction may still need the file system.
  const NoUnnamedFiles named_only;
  const FileSystem& fs = c.unnamed_files ? RealFileSystem() : named_only;
  {
    auto created = PendingFile::Create(folder / "out.txt", kNoSource, fs);
    auto& file = std::get<PendingFile>(created);
    ASSERT_FALSE(file.Write("new"));
    ASSERT_FALSE(file.Sync());
    // Written and on the disk, yet only a hidden name where there must be one.
    const auto entries = folder.Entries();
    if (c.unnamed_files) {
      EXPECT_TRUE(entries.empty());
    } else {
      // Fatal, since entries[0] below would be out of range in an empty folder.
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(folder / entries[0], file.temporary());
      // The hidden name is a dot, the target's name, the marker and the process id: process 4242
      // would give ".out.txt.kestrin-4242-" and then a part not checked here.
      EXPECT_TRUE(
          entries[0].starts_with(".out.txt.kestrin-" + std::to_string(CurrentProcessId()) + "-"));
    }
    if (c.commit) {
      ASSERT_FALSE(file.Commit());
    }
  }
  if (c.commit) {
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "new");
  } else {
    EXPECT_TRUE(folder.Entries().empty());
  }
}

// A library that opens files itself writes the file by the path it is
// given: the unnamed file's own where there is /proc, so the folder shows
// nothing until the commit.
TEST_P(NamingTest, another_writer_fills_the_file_by_its_path) {
  const NamingCase& c = GetParam();
  if (c.unnamed_files && kOpenUnnamed == 0) GTEST_SKIP() << "this system has no unnamed files";
  TempFolder folder;
  WriteBytes(folder / "out.xlsx", "earlier");
  const NoUnnamedFiles named_only;
  const FileSystem& fs = c.unnamed_files ? RealFileSystem() : named_only;
  {
    auto created = PendingFile::Create(folder / "out.xlsx", kNoSource, fs);
    auto& file = std::get<PendingFile>(created);
    // Asked for while the PendingFile is alive: a /proc/self/fd path holds only in this process
    // and as long as the descriptor stays open.
    const auto path = file.PathForExternalWriter();
    ASSERT_TRUE(std::holds_alternative<std::string>(path));
    const std::string& by_path = std::get<std::string>(path);
    EXPECT_EQ(by_path.starts_with("/proc/self/fd/"), c.unnamed_files) << by_path;
    WriteBytes(by_path, "by path");
    // The earlier out.xlsx is always listed; a named temporary makes it two.
    EXPECT_EQ(folder.Entries().size(), c.unnamed_files ? 1u : 2u);
    EXPECT_EQ(ReadBytes(folder / "out.xlsx"), "earlier");
    // PendingFile's own Write was never called, so what Commit puts in place is what came in
    // through the path.
    if (c.commit) {
      ASSERT_FALSE(file.Commit());
    }
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.xlsx"});
  // The folder lists the same single name either way, so only the bytes tell a commit from a drop.
  EXPECT_EQ(ReadBytes(folder / "out.xlsx"), c.commit ? "by path" : "earlier");
}

INSTANTIATE_TEST_SUITE_P(pending_file, NamingTest,
                         ::testing::Values(NamingCase{"unnamed, committed", true, true},
                                           NamingCase{"unnamed, dropped", true, false},
                                           NamingCase{"named, committed", false, true},
                                           NamingCase{"named, dropped", false, false}));

TEST(pending_file, a_name_that_cannot_be_given_is_told_and_leaves_nothing) {
  if (kOpenUnnamed == 0) GTEST_SKIP() << "this system has no unnamed files to name";
  TempFolder folder;
  WriteBytes(folder / "out.txt", "earlier");
  // The first attempt to give the unnamed file a name fails, so the error appears in Commit, after
  // Create and Write have succeeded.
  const FailingFileSystem fs(FailingFileSystem::Call::kLink, 1, EMLINK);
  {
    auto created = PendingFile::Create(folder / "out.txt", kNoSource, fs);
    auto& file = std::get<PendingFile>(created);
    ASSERT_FALSE(file.Write("new"));
    const auto failure = file.Commit();
    ASSERT_TRUE(failure);
    EXPECT_EQ(Sentence(*failure), "cannot write \"" + folder / "out.txt" + "\": Too many links");
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "earlier");
}

// Older kernels let only a privileged user link a file by its
// descriptor; the others' unnamed files are linked through /proc instead.
TEST(pending_file, an_unprivileged_user_also_gets_the_file_in_place) {
  TempFolder folder;
  // The child runs as another user, who must be able to create files in a folder this user made.
  std::filesystem::permissions(PathFromUtf8(folder.path()), std::filesystem::perms::all);
  // A failed ASSERT in the lambda returns from the lambda alone, so the outcome has to be read
  // from child afterwards.
  const testing::ChildOutcome child = testing::RunInChild(testing::AsUnprivilegedUser, [&] {
    auto created = PendingFile::Create(folder / "out.txt", kNoSource);
    auto& file = std::get<PendingFile>(created);
    ASSERT_FALSE(file.Write("new"));
    ASSERT_FALSE(file.Commit());
  });
  // Checked before passed, so that a system where the user cannot be changed skips the test
  // instead of failing it.
  if (!child.skipped.empty()) GTEST_SKIP() << "cannot become another user: " << child.skipped;
  EXPECT_TRUE(child.passed) << "the child process printed its failures above";
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "new");
}

TEST(pending_file, a_refused_unnamed_file_is_not_retried_under_a_name) {
  if (kOpenUnnamed == 0) GTEST_SKIP() << "this system has no unnamed files";
  TempFolder folder;
  const FailingFileSystem fs(FailingFileSystem::Call::kOpen, 1, EACCES);
  auto created = PendingFile::Create(folder / "out.txt", kNoSource, fs);
  ASSERT_TRUE(std::holds_alternative<Failure>(created));
  EXPECT_EQ(Sentence(std::get<Failure>(created)),
            "cannot write \"" + folder / "out.txt" + "\": " + std::string(testing::kAccessDenied));
  // A retry under a hidden name would have needed a second open.
  EXPECT_EQ(fs.calls(), 1);
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace kestrin
