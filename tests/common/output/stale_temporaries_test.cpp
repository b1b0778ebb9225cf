#include "common/output/stale_temporaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/system/processes.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// Whatever output they were for: a run that wrote eleven parts and was killed
// leaves temporaries of names the next run may not write at all.
TEST(stale_temporaries, those_of_ended_processes_go_whatever_their_target) {
  TempFolder folder;
  const std::string dead = std::to_string(testing::EndedProcessId());
  const std::string self = std::to_string(CurrentProcessId());
  const std::string parent = std::to_string(testing::RunningProcessId());
  const Lines kept = {
      ".out.txt.kestrin-" + self + "-1-0",         // this process's own
      ".out.txt.kestrin-" + parent + "-1-0",       // a running process's
      ".out.txt.kestrin-" + dead,                  // not a name this program makes
      ".out.txt.kestrin-" + dead + "-1",           // nor this
      ".out.txt.kestrin-" + dead + "-1-0x",        // nor this
      ".out.txt.kestrin--1-0",                     // no process id
      ".out.txt.kestrin-x" + dead + "-1-0",        // not a process id
      "out.txt.kestrin-" + dead + "-1-0",          // not hidden
      "..kestrin-commit-" + dead + "-1-0",         // a journal's draft: the journal's business
      ".kestrin-commit-" + dead + "-1-0",          // a journal
      ".kestrin-commit-" + dead + "-1-0.aside-0",  // an earlier output set aside
      "out.txt",
  };
  for (const auto& name : kept) WriteBytes(folder / name, "x");
  const Lines removed = {
      ".out.txt.kestrin-" + dead + "-48213-0",
      ".out.txt.kestrin-" + dead + "-48213-1",
      ".Ready for TIN Match (7 of 11).txt.kestrin-" + dead + "-48213-2",
      ".Tin Match Results.xlsx.kestrin-" + dead + "-7-0",
      // A target whose own name holds the marker.
      ".a.kestrin-1-2-3.kestrin-" + dead + "-7-1",
  };
  for (const auto& name : removed) WriteBytes(folder / name, "left by a killed run");

  EXPECT_EQ(RemoveStaleTemporaries(folder.path()), static_cast<int>(removed.size()));
  Lines expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Entries(), expected);
}

TEST(stale_temporaries, a_temporary_name_tells_its_process) {
  EXPECT_EQ(TemporaryOwner(NameOf(TemporaryName(JoinPath("lists", "out.txt")))),
            CurrentProcessId());
  EXPECT_EQ(TemporaryOwner(".Potential Errors.txt.kestrin-4242-17-3"), 4242u);
  EXPECT_EQ(TemporaryOwner(".kestrin-4242-17-3"), 0u);  // no target
  EXPECT_EQ(TemporaryOwner(".kestrin-commit-4242-17-3"), 0u);
}

TEST(stale_temporaries, a_folder_that_cannot_be_listed_is_left_to_the_caller) {
  TempFolder folder;
  EXPECT_EQ(RemoveStaleTemporaries(folder / "gone"), 0);
}

}  // namespace
}  // namespace kestrin
