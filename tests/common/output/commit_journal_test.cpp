#include "common/output/commit_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// A journal is only undone once its process is gone, and one that cannot be
// read is left for a person to look at, with whatever it set aside.
TEST(commit_journal, journals_of_running_processes_and_unreadable_ones_are_left) {
  const ProcessId gone = testing::EndedProcessId();
  TempFolder folder;
  const std::string running =
      ".kestrin-commit-" + std::to_string(testing::RunningProcessId()) + "-1-1";
  const std::string unreadable = ".kestrin-commit-" + std::to_string(gone) + "-1-1";
  WriteBytes(folder / running, "kestrin commit\naside\tx\tout.txt\n");
  WriteBytes(folder / unreadable, "not a journal");
  WriteBytes(folder / (unreadable + ".aside-0"), "an earlier output");
  EXPECT_EQ(UndoUnfinishedCommits(folder.path()), 0);
  // The entries come sorted as text, and process ids differ in length.
  std::vector<std::string> left = {running, unreadable, unreadable + ".aside-0"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(folder.Entries(), left);
}

// A commit writes its journal before its files have names: killed right
// after, it leaves a journal whose new files never existed, and the earlier
// outputs where they were or set aside. Undone, the earlier outputs are back
// and nothing of the commit is left.
struct StoppedCase {
  const char* what;
  bool asides_moved;  // the earlier outputs were set aside
  bool first_placed;  // the first new file was put in place
};

void PrintTo(const StoppedCase& c, std::ostream* out) { *out << c.what; }

class StoppedCommitTest : public ::testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedCommitTest, a_dead_processs_commit_is_undone_wherever_it_stopped) {
  const StoppedCase& c = GetParam();
  TempFolder folder;
  const std::string journal =
      ".kestrin-commit-" + std::to_string(testing::EndedProcessId()) + "-1-1";
  const std::string new_report = ".report.txt.kestrin-1-1-0";
  const std::vector<JournalEntry> entries = {
      {true, AsideName(journal, 0), "part 1.txt"},
      {true, AsideName(journal, 1), "report.txt"},
      {false, new_report, "report.txt"},
      {false, ".part 2.txt.kestrin-1-1-1", "part 2.txt"},  // never named
  };
  WriteBytes(folder / "list.txt", "the list");
  WriteBytes(folder / (c.asides_moved ? AsideName(journal, 0) : "part 1.txt"), "earlier part 1");
  WriteBytes(folder / (c.asides_moved ? AsideName(journal, 1) : "report.txt"), "earlier report");
  if (c.first_placed) {
    WriteBytes(folder / "report.txt", "new report");
  } else {
    WriteBytes(folder / new_report, "new report");
  }
  ASSERT_FALSE(WriteJournal(folder.path(), journal, entries, RealFileSystem()));

  EXPECT_EQ(UndoUnfinishedCommits(folder.path()), 1);
  EXPECT_EQ(folder.Entries(), (Lines{"list.txt", "part 1.txt", "report.txt"}));
  EXPECT_EQ(ReadBytes(folder / "part 1.txt"), "earlier part 1");
  EXPECT_EQ(ReadBytes(folder / "report.txt"), "earlier report");
}

INSTANTIATE_TEST_SUITE_P(commit_journal, StoppedCommitTest,
                         ::testing::Values(StoppedCase{"nothing moved yet", false, false},
                                           StoppedCase{"the earlier outputs set aside", true,
                                                       false},
                                           StoppedCase{"the first new file in place", true, true}));

}  // namespace
}  // namespace kestrin
