#include "common/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// The id of a process that has ended and been reaped.
pid_t DeadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(stale_temporaries, only_those_of_ended_processes_for_that_target_go) {
  TempFolder folder;
  const std::string dead = std::to_string(DeadProcess());
  const std::string self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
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
  for (const auto& name : kept) WriteBytes(folder / name, "x");
  WriteBytes(folder / (".out.txt.kestrin-" + dead + "-48213-0"), "left by a killed run");
  WriteBytes(folder / (".out.txt.kestrin-" + dead + "-48213-1"), "and another");

  EXPECT_EQ(RemoveStaleTemporaries(folder / "out.txt"), 2);
  Lines expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Entries(), expected);
}

TEST(stale_temporaries, a_folder_that_cannot_be_listed_is_left_to_the_caller) {
  TempFolder folder;
  EXPECT_EQ(RemoveStaleTemporaries(folder / "gone/out.txt"), 0);
}

}  // namespace
}  // namespace kestrin
