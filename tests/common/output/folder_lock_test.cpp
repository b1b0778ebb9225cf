/*
 * Checks that a FolderLock keeps a second one out for as long as it lives, and that failing to
 * lock shows in held() alone.
 */
#include "common/output/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/system/utf8_path.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;

// Whether another run could take the lock now.
bool FreeToLock(const std::string& folder) { return FolderLock(folder, false).held(); }

TEST(folder_lock, holds_the_folder_until_it_goes_and_leaves_no_file) {
  TempFolder folder;
  {
    FolderLock lock(folder.path());
    EXPECT_TRUE(lock.held());
    // The second attempt comes from this same process, so the lock must also exclude another
    // FolderLock object here, not just other processes.
    EXPECT_FALSE(FreeToLock(folder.path()));
  }
  EXPECT_TRUE(FreeToLock(folder.path()));
  EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(folder.path())));
}

TEST(folder_lock, a_folder_it_cannot_open_goes_on_unlocked) {
  TempFolder folder;
  FolderLock lock(folder / "missing");
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace kestrin
