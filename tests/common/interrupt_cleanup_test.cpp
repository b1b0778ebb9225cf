/*
 * Exercises the table of temporary files to be removed on an interrupt: a path is remembered for a
 * slot number, and that number later forgets it. The slots outlive a single test, so each test
 * gives back what it took.
 */
#include "common/interrupt_cleanup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

TEST(interrupt_cleanup, removes_the_remembered_files_and_no_forgotten_one) {
  TempFolder folder;
  for (const char* name : {"a", "b", "c"}) WriteBytes(folder / name, "x");
  const int a = RememberTemporaryFile((folder / "a").c_str());
  const int b = RememberTemporaryFile((folder / "b").c_str());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // Forgotten before the removal, "b" must survive it, as must "c", which was never remembered.
  ForgetTemporaryFile(b);
  RemoveTemporaryFiles();
  ForgetTemporaryFile(a);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"b", "c"}));
}

TEST(interrupt_cleanup, slots_run_out_without_harm_and_come_back) {
  std::vector<int> slots;
  for (int i = 0; i < 64; ++i) slots.push_back(RememberTemporaryFile("/nonexistent/x"));
  EXPECT_EQ(slots.back(), -1);
  EXPECT_EQ(RememberTemporaryFile(std::string(5000, 'x').c_str()), -1);  // too long to copy
  // The list includes at least one -1 from the full table, so forgetting -1 has to be harmless.
  for (const int slot : slots) ForgetTemporaryFile(slot);
  const int again = RememberTemporaryFile("/nonexistent/x");
  EXPECT_GE(again, 0);
  ForgetTemporaryFile(again);
}

}  // namespace
}  // namespace kestrin
