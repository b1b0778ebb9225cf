/*
 * Checks that a FolderLock holds its folder for as long as it lives, leaves nothing in it, and
 * does not fail on a folder that cannot be opened.
 */
#include "common/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;

// Whether another open of `folder` could take the lock now.
bool FreeToLock(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // flock ties a lock to the open, not to the process, so this fresh open conflicts with a
  // FolderLock held by the same test. LOCK_NB makes it answer at once instead of waiting.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST(folder_lock, holds_the_folder_until_it_goes_and_leaves_no_file) {
  TempFolder folder;
  {
    FolderLock lock(folder.path());
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(FreeToLock(folder.path()));
  }
  EXPECT_TRUE(FreeToLock(folder.path()));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(folder_lock, a_folder_it_cannot_open_goes_on_unlocked) {
  TempFolder folder;
  FolderLock lock(folder / "missing");
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace kestrin
