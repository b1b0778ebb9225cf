#include "results/xlsxwriter_scratch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;

lxw_workbook* NewBook(const std::string& file, bool constant_memory) {
  lxw_workbook_options options{};
  options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
  return workbook_new_opt(file.c_str(), &options);
}

TEST(xlsxwriter_scratch, a_healthy_sheet_has_no_failed_write) {
  TempFolder folder;
  for (const bool constant_memory : {false, true}) {
    lxw_workbook* workbook = NewBook(folder / "book.xlsx", constant_memory);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    for (lxw_row_t row = 0; row < 100; ++row) {
      ASSERT_EQ(worksheet_write_string(sheet, row, 0, "101010101", nullptr), LXW_NO_ERROR);
    }
    EXPECT_FALSE(SheetScratchFailed(sheet)) << "constant memory: " << constant_memory;
    lxw_workbook_free(workbook);
  }
  EXPECT_FALSE(SheetScratchFailed(nullptr));
}

TEST(xlsxwriter_scratch, a_full_disk_under_the_rows_is_seen) {
#ifdef _WIN32
  GTEST_SKIP() << "the full disk is Linux's /dev/full";
#else
  TempFolder folder;
  lxw_workbook* workbook = NewBook(folder / "book.xlsx", true);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  ASSERT_NE(sheet->optimize_tmpfile, nullptr);
  // The rows' temporary file now writes to a device that is always full.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ASSERT_GE(::dup2(full, ::fileno(sheet->optimize_tmpfile)), 0);
  ::close(full);
  for (lxw_row_t row = 0; row < 1000; ++row) {
    worksheet_write_string(sheet, row, 0, "A NAME LONG ENOUGH TO FILL THE BUFFER", nullptr);
  }
  EXPECT_TRUE(SheetScratchFailed(sheet));
  EXPECT_EQ(errno, ENOSPC);
  lxw_workbook_free(workbook);
#endif
}

// Counts the library's scratch files: for reading and writing, unnamed
// where the system has unnamed files, else new hidden ones.
class CountingFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override {
    const bool scratch =
        kOpenUnnamed != 0 ? (flags & kOpenUnnamed) == kOpenUnnamed : (flags & O_CREAT) != 0;
    if (scratch && (flags & (O_RDONLY | O_WRONLY | O_RDWR)) == O_RDWR) {
      ++scratch_files;
      EXPECT_EQ(mode, 0600u);
    }
    return FileSystem::Open(path, flags, mode);
  }
  mutable int scratch_files = 0;
};

// The library calls lxw_tmpfile through the dynamic linker, so the one in
// xlsxwriter_scratch.cpp takes its place (the Windows build links the library
// statically, with its own renamed away): every scratch file of a save goes
// through the file-system seam, beside the workbook and without a name where
// the system has unnamed files.
TEST(xlsxwriter_scratch, the_librarys_scratch_files_go_through_the_seam_unnamed) {
  TempFolder folder;
  const CountingFileSystem fs;
  {
    const ScratchFilesFor scratch(folder / "book.xlsx", fs);
    lxw_workbook* workbook = NewBook(folder / "book.xlsx", true);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    ASSERT_EQ(fs.scratch_files, 1);  // the sheet's rows
    ASSERT_EQ(worksheet_write_string(sheet, 0, 0, "101010101", nullptr), LXW_NO_ERROR);
    // Windows lists a file unlinked while open until it is closed.
    if (kOpenUnnamed != 0) {
      EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
    }
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  }
  EXPECT_GT(fs.scratch_files, 5);  // and each part of the package
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"book.xlsx"});
}

}  // namespace
}  // namespace kestrin
