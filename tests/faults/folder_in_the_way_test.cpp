#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/path_parts.h"
#include "prepare/preparation_run.h"
#include "results/results_conversion.h"
#include "support/recording_sink.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::ReadBytes;
using testing::RecordingSink;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// A folder that has the name of an output: moving it aside would hide it, and
// whatever it holds, for good. Whichever output's name it has, and whenever
// the job comes to it, the job is refused before anything moves.
struct FolderCase {
  const char* what;
  bool convert;        // the Convert job, else the Run job
  const char* folder;  // the name the folder has
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.what; }

class FolderInTheWayTest : public ::testing::TestWithParam<FolderCase> {};

// Three earlier upload files, and 150,000 rows, so that the run writes two.
const Lines kPrepared = {"Potential Errors.txt", "Ready for TIN Match (1 of 3).txt",
                         "Ready for TIN Match (2 of 3).txt", "Ready for TIN Match (3 of 3).txt",
                         "Ready for TIN Match (1 of 2).txt"};

std::string PayeeList(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    list += "1;" + std::to_string(100000000 + i) + ";PAYEE NUMBER " + std::to_string(i) + ";\n";
  }
  return list;
}

TEST_P(FolderInTheWayTest, is_refused_before_anything_moves) {
  const FolderCase& c = GetParam();
  TempFolder folder;
  const std::string input = c.convert ? "results.txt" : "payees.txt";
  WriteBytes(folder / input, c.convert ? "1;100000000;PAYEE;0\n" : PayeeList(150000));
  for (const std::string& output : c.convert ? Lines{"Tin Match Results.xlsx"} : kPrepared) {
    if (output != c.folder) WriteBytes(folder / output, "earlier " + output);
  }
  testing::MakeFolder(folder / c.folder);
  WriteBytes(folder / c.folder + kPathSeparator + "kept.txt", "a file of the folder's");
  const Lines entries = folder.Entries();

  RecordingSink sink;
  if (c.convert) {
    RunConversion({folder / input, folder.path()}, sink);
  } else {
    PreparationOptions options;
    options.today = [] { return CalendarDate{2024, 3, 7}; };
    RunPreparation({folder / input, folder.path(), input}, sink, options);
  }
  EXPECT_EQ(sink.errors,
            Lines{"cannot write \"" + folder / c.folder + "\": it is a folder: rename or move it"});
  EXPECT_TRUE(sink.messages.empty());  // no "File is ready."
  EXPECT_EQ(folder.Entries(), entries);
  for (const std::string& output : c.convert ? Lines{"Tin Match Results.xlsx"} : kPrepared) {
    if (output != c.folder) {
      EXPECT_EQ(ReadBytes(folder / output), "earlier " + output);
    }
  }
  EXPECT_EQ(ReadBytes(folder / c.folder + kPathSeparator + "kept.txt"), "a file of the folder's");
}

INSTANTIATE_TEST_SUITE_P(
    folder_in_the_way, FolderInTheWayTest,
    ::testing::Values(
        // Told before the passes run.
        FolderCase{"the report's name", false, "Potential Errors.txt"},
        // Told when the upload file is started, once the passes are done.
        FolderCase{"an upload file's name", false, "Ready for TIN Match (2 of 2).txt"},
        // Told when the earlier outputs are set aside.
        FolderCase{"an earlier upload file's name", false, "Ready for TIN Match (3 of 3).txt"},
        FolderCase{"the workbook's name", true, "Tin Match Results.xlsx"}));

}  // namespace
}  // namespace kestrin
