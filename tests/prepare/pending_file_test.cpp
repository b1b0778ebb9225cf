/*
 * Tests PendingFile, which collects output in a temporary file and puts it in the target's place
 * only on Commit. The order is Create, then Write, then Commit; an object destroyed before Commit
 * leaves the old target as it was and no temporary file. Create returns either the file or a
 * Failure, while Write and Commit return something that is true only on failure.
 */
#include "prepare/pending_file.h"

#include <gtest/gtest.h>

#include "support/failing_file_system.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::FailingFileSystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

TEST(pending_file, commit_replaces_the_target_and_leaves_nothing_else) {
  TempFolder folder;
  WriteBytes(folder / "out.txt", "old");
  auto created = PendingFile::Create(folder / "out.txt");
  auto& file = std::get<PendingFile>(created);
  ASSERT_FALSE(file.Write(std::string(200000, 'x')));
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "old");  // untouched until the commit
  ASSERT_FALSE(file.Commit());
  EXPECT_EQ(ReadBytes(folder / "out.txt"), std::string(200000, 'x'));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
}

TEST(pending_file, dropped_without_commit_removes_its_temporary_file) {
  TempFolder folder;
  {
    // The inner block ends the life of the file before the folder is listed, since the clean-up
    // happens on destruction.
    auto created = PendingFile::Create(folder / "out.txt");
    ASSERT_FALSE(std::get<PendingFile>(created).Write("partial"));
  }
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(pending_file, a_failing_write_in_the_middle_keeps_the_old_file) {
  TempFolder folder;
  WriteBytes(folder / "out.txt", "old");
  // The third write call fails, so a part of the 1 MiB has been written by then. The message must
  // name the target, not the temporary file.
  const FailingFileSystem fs(FailingFileSystem::Call::kWrite, 3, ENOSPC);
  {
    auto created = PendingFile::Create(folder / "out.txt", fs);
    auto failure = std::get<PendingFile>(created).Write(std::string(1 << 20, 'x'));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message,
              "cannot write \"" + folder / "out.txt" + "\": No space left on device");
  }
  EXPECT_EQ(ReadBytes(folder / "out.txt"), "old");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
}

TEST(pending_file, a_folder_that_does_not_exist_is_named) {
  TempFolder folder;
  auto created = PendingFile::Create(folder / "nowhere/out.txt");
  ASSERT_TRUE(std::holds_alternative<Failure>(created));
  EXPECT_EQ(std::get<Failure>(created).message,
            "cannot write \"" + folder / "nowhere/out.txt" + "\": No such file or directory");
}

}  // namespace
}  // namespace kestrin
