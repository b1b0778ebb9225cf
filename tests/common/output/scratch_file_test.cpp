#include "common/output/scratch_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;

// Refuses unnamed files, as FAT or a network share does, and counts the
// names it is asked to remove.
class NoUnnamedFiles : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override {
    if (kOpenUnnamed != 0 && (flags & kOpenUnnamed) == kOpenUnnamed) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
  int Unlink(const char* path) const override {
    ++unlinked;
    return FileSystem::Unlink(path);
  }
  mutable int unlinked = 0;
};

TEST(scratch_file, is_its_owners_alone_and_leaves_no_name_behind) {
  TempFolder folder;
  const NoUnnamedFiles named_only;
  for (const FileSystem* fs : {&RealFileSystem(), static_cast<const FileSystem*>(&named_only)}) {
    std::FILE* file = OpenScratchFile(folder / "book.xlsx", *fs);
    ASSERT_NE(file, nullptr) << std::strerror(errno);
    // Written and read back, with no name in the folder at any time after.
    ASSERT_GE(std::fputs("rows", file), 0);
    std::rewind(file);
    char bytes[5] = {};
    ASSERT_EQ(std::fread(bytes, 1, 4, file), 4u);
    EXPECT_STREQ(bytes, "rows");
#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(::fstat(::fileno(file), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_nlink, 0u);
    EXPECT_TRUE(folder.Entries().empty());
#endif
    std::fclose(file);
    // Windows removes a file unlinked while open once it is closed; until
    // then its hidden name may still be listed.
    EXPECT_TRUE(folder.Entries().empty());
  }
  EXPECT_EQ(named_only.unlinked, 1);  // named for an instant only where it must be
}

TEST(scratch_file, a_folder_that_does_not_exist_gives_nothing) {
  TempFolder folder;
  errno = 0;
  EXPECT_EQ(OpenScratchFile(folder / "nowhere/book.xlsx"), nullptr);
#ifdef _WIN32
  EXPECT_EQ(errno, ENOTDIR);  // Windows tells a missing folder from a missing file
#else
  EXPECT_EQ(errno, ENOENT);
#endif
}

}  // namespace
}  // namespace kestrin
