#include "results/xlsxwriter_scratch.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <string>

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

}  // namespace
}  // namespace kestrin
