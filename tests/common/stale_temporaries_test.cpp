/*
 * Fills a scratch folder with file names that differ from a stale temporary's name in one respect
 * each, beside two that match it fully, and checks by count and by listing what
 * RemoveStaleTemporaries deletes. A second test gives it a target in a folder that does not exist.
 */
#include "common/stale_temporaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/processes.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

TEST(stale_temporaries, only_those_of_ended_processes_for_that_target_go) {
  TempFolder folder;
  const std::string dead = std::to_string(testing::EndedProcessId());
  const std::string self = std::to_string(CurrentProcessId());
  const std::string parent = std::to_string(testing::RunningProcessId());
  const Lines kept = {
      ".out.txt.kestrin-" + self + "-1-0",    // this process's own
      ".out.txt.kestrin-" + parent + "-1-0",  // a running process's
      ".other.txt.kestrin-" + dead + "-1-0",  // another target's
      ".out.txt.kestrin-" + dead,             // not a name this program makes
      ".out.txt.kestrin--1-0",                // no process id
      ".out.txt.kestrin-x" + dead + "-1-0",   // not a process id
      "out.txt.kestrin-" + dead + "-1-0",     // not hidden
      "out.txt",
  };
  // The content plays no part in the choice: the names alone set these files apart from the two
  // written next.
  for (const auto& name : kept) WriteBytes(folder / name, "x");
  WriteBytes(folder / (".out.txt.kestrin-" + dead + "-48213-0"), "left by a killed run");
  WriteBytes(folder / (".out.txt.kestrin-" + dead + "-48213-1"), "and another");

  EXPECT_EQ(RemoveStaleTemporaries(folder / "out.txt"), 2);
  Lines expected = kept;
  // Entries() is compared as a sorted list, while `kept` is grouped by reason.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Entries(), expected);
}

TEST(stale_temporaries, a_folder_that_cannot_be_listed_is_left_to_the_caller) {
  TempFolder folder;
  // "gone" is never created, so nothing is removed and the count is 0.
  EXPECT_EQ(RemoveStaleTemporaries(folder / "gone/out.txt"), 0);
}

}  // namespace
}  // namespace kestrin
