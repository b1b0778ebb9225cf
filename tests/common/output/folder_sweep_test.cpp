#include "common/output/folder_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/output/commit_journal.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// What a run of eleven upload files killed in its commit leaves, beside what a
// run still going has: the sweep puts the dead run's earlier outputs back and
// removes every file of it, whatever its name, and none of the live run's.
TEST(folder_sweep, removes_all_a_dead_run_left_and_nothing_of_a_live_one) {
  TempFolder folder;
  const std::string dead = std::to_string(testing::EndedProcessId());
  const std::string live = std::to_string(testing::RunningProcessId());
  const std::string journal = ".kestrin-commit-" + dead + "-5-0";
  WriteBytes(folder / "payees.txt", "the list");
  WriteBytes(folder / AsideName(journal, 0), "earlier upload");
  std::vector<JournalEntry> entries = {{true, AsideName(journal, 0), "Ready for TIN Match.txt"}};
  for (int part = 1; part <= 11; ++part) {
    const std::string name = "Ready for TIN Match (" + std::to_string(part) + " of 11).txt";
    const std::string temporary = "." + name + ".kestrin-" + dead + "-5-" + std::to_string(part);
    entries.push_back({false, temporary, name});
    WriteBytes(folder / temporary, "1;123456789;PAYEE;");
  }
  ASSERT_FALSE(WriteJournal(folder.path(), journal, entries, RealFileSystem()));
  // Killed while it wrote, before any commit: no journal names these.
  WriteBytes(folder / (".Potential Errors.txt.kestrin-" + dead + "-9-0"), "a report");
  WriteBytes(folder / (".Tin Match Results.xlsx.kestrin-" + dead + "-9-1"), "a workbook");
  WriteBytes(folder / ("..kestrin-commit-" + dead + "-9-2"), "a journal's draft");
  const Lines running = {".Potential Errors.txt.kestrin-" + live + "-3-0",
                         ".kestrin-commit-" + live + "-3-1"};
  for (const std::string& name : running) WriteBytes(folder / name, "a running run's");

  SweepFolder(folder.path());
  Lines expected = running;
  expected.push_back("Ready for TIN Match.txt");
  expected.push_back("payees.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Entries(), expected);
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "earlier upload");
}

}  // namespace
}  // namespace kestrin
