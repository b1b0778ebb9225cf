#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/system/path_parts.h"
#include "common/system/utf8_path.h"
#include "prepare/preparation_run.h"
#include "results/results_conversion.h"
#include "support/child_process.h"
#include "support/held_file.h"
#include "support/recording_sink.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::EntriesOf;
using testing::ReadBytes;
using testing::RecordingSink;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

const std::string kReport = "Potential Errors.txt";
const std::string kUpload = "Ready for TIN Match.txt";
const std::string kWorkbook = "Tin Match Results.xlsx";

// Runs the preparation job with input and outputs in the same folder. The date is fixed so that a
// run does not depend on the day it is made.
RecordingSink Prepare(const std::string& folder, const std::string& file_name) {
  RecordingSink sink;
  PreparationOptions options;
  options.today = [] { return CalendarDate{2024, 3, 7}; };
  RunPreparation({JoinPath(folder, file_name), folder, file_name}, sink, options);
  return sink;
}

RecordingSink Convert(const std::string& folder, const std::string& file_name) {
  RecordingSink sink;
  RunConversion({JoinPath(folder, file_name), folder}, sink);
  return sink;
}

// Sets the fault up in a child process and runs `body` there. Failures recorded in the child do
// not reach this process's GoogleTest state, so its outcome is turned into an expectation here.
void ExpectPassesInChild(const std::function<std::string()>& set_up,
                         const std::function<void()>& body) {
  const testing::ChildOutcome child = testing::RunInChild(set_up, body);
  // GTEST_SKIP returns from this helper alone: the test that called it carries on with whatever
  // follows the call.
  if (!child.skipped.empty()) GTEST_SKIP() << "cannot set the fault up here: " << child.skipped;
  EXPECT_TRUE(child.passed) << "the child process printed its failures above";
}

// `count` payee rows, each with a TIN of its own; `bad` of them with a TIN
// the quality pass removes, so that the report has a line for each.
std::string PayeeList(int count, int bad = 0) {
  // TINs count up from 100000000, so they keep nine digits and never repeat. The bad rows all
  // share the TIN "12".
  std::string list;
  for (int i = 0; i < count; ++i)
    list += "1;" + std::to_string(100000000 + i) + ";PAYEE NUMBER " + std::to_string(i) + ";\n";
  for (int i = 0; i < bad; ++i) list += "1;12;SHORT TIN PAYEE NUMBER " + std::to_string(i) + ";\n";
  return list;
}

// Results lines have the form of the payee lines with a result code, 0, as a fourth field.
std::string ResultsLines(int count) {
  std::string results;
  for (int i = 0; i < count; ++i)
    results += "1;" + std::to_string(100000000 + i) + ";PAYEE " + std::to_string(i) + ";0\n";
  return results;
}

// --- permissions, as a user who is not root ---

using Perms = std::filesystem::perms;
constexpr Perms kWriteOnly = Perms::owner_write;                      // 0200
constexpr Perms kReadable = Perms::owner_read | Perms::owner_write |  // 0644
                            Perms::group_read | Perms::others_read;
constexpr Perms kOpen = Perms::owner_all | Perms::group_read | Perms::group_exec |  // 0755
                        Perms::others_read | Perms::others_exec;
// Clearing the owner's write bit leaves a folder that can be listed and entered, but in which no
// file can be created, renamed or deleted.
constexpr Perms kReadOnly = kOpen & ~Perms::owner_write;  // 0555

struct PermissionCase {
  const char* what;
  bool convert;  // the Convert job, else the Run job
  std::filesystem::perms input_mode;
  std::filesystem::perms folder_mode;
  // An empty string also switches the expected message from "cannot write" to "cannot read".
  const char* failed_file;  // the file the error names; empty: the input
  const char* reason;
};

void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.what; }

class PermissionTest : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(PermissionTest, is_told_and_every_earlier_file_survives) {
  const PermissionCase& c = GetParam();
  TempFolder folder;
  const std::string input = c.convert ? "results.txt" : "payees.txt";
  // Everything is written before the modes change, as a read-only folder would refuse new files.
  WriteBytes(folder / input, c.convert ? ResultsLines(20) : PayeeList(20));
  for (const std::string& output : c.convert ? Lines{kWorkbook} : Lines{kReport, kUpload}) {
    // Each earlier output holds its own name, so a file that was replaced, emptied or swapped with
    // the other shows up below.
    WriteBytes(folder / output, "earlier " + output);
  }
  std::filesystem::permissions(PathFromUtf8(folder / input), c.input_mode);
  std::filesystem::permissions(PathFromUtf8(folder.path()), c.folder_mode);
  // Taken after the modes are set and before the job, so a temporary file left behind would make
  // the later listing differ.
  const Lines entries = folder.Entries();

  // Root passes over permission bits, so the job has to run as an ordinary user for the fault to
  // occur at all.
  ExpectPassesInChild(testing::AsUnprivilegedUser, [&] {
    const RecordingSink sink =
        c.convert ? Convert(folder.path(), input) : Prepare(folder.path(), input);
    const std::string named = *c.failed_file == '\0' ? folder / input : folder / c.failed_file;
    const std::string verb = *c.failed_file == '\0' ? "read" : "write";
    // The whole list is compared, so a second error would fail the test as well.
    EXPECT_EQ(sink.errors, (Lines{"cannot " + verb + " \"" + named + "\": " + c.reason}));
    EXPECT_TRUE(sink.messages.empty());  // no "File is ready."
  });
  // Without write access for the owner, the files in the folder could not be deleted afterwards.
  std::filesystem::permissions(PathFromUtf8(folder.path()), std::filesystem::perms::owner_all);
  EXPECT_EQ(folder.Entries(), entries);
  for (const std::string& output : c.convert ? Lines{kWorkbook} : Lines{kReport, kUpload}) {
    EXPECT_EQ(ReadBytes(folder / output), "earlier " + output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    environment_faults, PermissionTest,
    ::testing::Values(PermissionCase{"payee list not readable", false, kWriteOnly, kOpen, "",
                                     "Permission denied"},
                      // The report is the first output a run makes.
                      PermissionCase{"payee list in a read-only folder", false, kReadable,
                                     kReadOnly, "Potential Errors.txt", "Permission denied"},
                      PermissionCase{"results file not readable", true, kWriteOnly, kOpen, "",
                                     "Permission denied"},
                      PermissionCase{"results file in a read-only folder", true, kReadable,
                                     kReadOnly, "Tin Match Results.xlsx", "Permission denied"}));

// --- a disk that fills up ---

// Fills the disk holding `folder` until about `left` bytes are free.
void FillDiskLeaving(const std::string& folder, std::size_t left) {
  const std::size_t free_bytes = std::filesystem::space(PathFromUtf8(folder)).available;
  // Both values are unsigned: with less free than `left`, the subtraction below would wrap round
  // to a huge size.
  ASSERT_GT(free_bytes, left);
  // Rounded down to whole 4096-byte blocks, so slightly more than `left` may stay free. With
  // 4,000,000 bytes free and 65,536 to leave, the filler is 960 blocks, or 3,932,160 bytes, and
  // 67,840 remain.
  const std::size_t filler = (free_bytes - left) / 4096 * 4096;
  WriteBytes(JoinPath(folder, "filler"), std::string(filler, '\0'));
}

struct FullDiskCase {
  const char* what;
  bool convert;
  // Held as full text, since the sizes of the outputs that must not fit follow from it.
  std::string input;
  std::size_t left;  // bytes left free once the input and earlier files are there
  const char* failed_file;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.what; }

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, is_told_and_every_earlier_file_survives) {
  const FullDiskCase& c = GetParam();
  TempFolder folder;
  const std::string disk = folder / "disk";
  // Made before the child starts, because the small disk is set up at this path.
  ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(disk)));

  // The disk is 4 MiB, which has to hold the largest input, about 1.3 MB of results lines, besides
  // the earlier outputs and the filler.
  ExpectPassesInChild(testing::WithSmallDisk(disk, 4 << 20), [&] {
    const std::string input = c.convert ? "results.txt" : "payees.txt";
    const Lines outputs = c.convert ? Lines{kWorkbook} : Lines{kReport, kUpload};
    // Written inside the child, after the set-up, so that the files lie on the small disk. The
    // filler comes last, so that `left` is what the job itself finds free.
    WriteBytes(JoinPath(disk, input), c.input);
    for (const std::string& output : outputs)
      WriteBytes(JoinPath(disk, output), "earlier " + output);
    FillDiskLeaving(disk, c.left);
    const Lines before = EntriesOf(disk);

    const RecordingSink sink = c.convert ? Convert(disk, input) : Prepare(disk, input);
    // Fatal, because the checks below read errors[0].
    ASSERT_EQ(sink.errors.size(), 1u);
    // The start and the end of the message are checked separately, leaving open what stands
    // between them.
    EXPECT_TRUE(
        sink.errors[0].starts_with("cannot write \"" + JoinPath(disk, c.failed_file) + "\": "))
        << sink.errors[0];
    EXPECT_TRUE(sink.errors[0].ends_with("No space left on device")) << sink.errors[0];
    EXPECT_TRUE(sink.messages.empty());  // no "File is ready."
    for (const std::string& output : outputs) {
      EXPECT_EQ(ReadBytes(JoinPath(disk, output)), "earlier " + output);
    }
    EXPECT_EQ(EntriesOf(disk), before);  // no temporary file left behind
  });
}

// In the report case, about 30 KB of the 128 KiB goes to the upload file. That leaves some 100 KB
// for 8,000 report lines, or about 12 bytes a line.
INSTANTIATE_TEST_SUITE_P(environment_faults, FullDiskTest,
                         ::testing::Values(
                             // The upload file is written first: about 250 KB here.
                             FullDiskCase{"no room for the upload file", false, PayeeList(8000),
                                          64 << 10, "Ready for TIN Match.txt"},
                             // Room for the upload file (about 30 KB) but not the report's line for
                             // each of 8,000 short TINs.
                             FullDiskCase{"no room for the report", false, PayeeList(1000, 8000),
                                          128 << 10, "Potential Errors.txt"},
                             FullDiskCase{"no room for the workbook", true, ResultsLines(50000),
                                          64 << 10, "Tin Match Results.xlsx"}));

// --- memory that runs out ---

struct MemoryCase {
  const char* what;
  bool convert;
  const char* input;
  void (*write)(const std::string& path);
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.what; }

class LittleMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

// An allocation that fails while the input is read ends the job as any other
// failure does: a message naming the file, nothing written, nothing left
// behind, the earlier outputs as they were; and the process goes on.
TEST_P(LittleMemoryTest, is_told_and_every_earlier_file_survives) {
  const MemoryCase& c = GetParam();
  TempFolder folder;
  const std::string input = folder / c.input;
  c.write(input);
  const Lines outputs = c.convert ? Lines{kWorkbook} : Lines{kReport, kUpload};
  for (const std::string& output : outputs) WriteBytes(folder / output, "earlier " + output);
  const Lines before = EntriesOf(folder.path());

  ExpectPassesInChild(testing::WithLittleMemory(16 << 20), [&] {
    const RecordingSink sink =
        c.convert ? Convert(folder.path(), c.input) : Prepare(folder.path(), c.input);
    EXPECT_EQ(sink.errors, (Lines{"not enough memory to read \"" + input + "\""}));
    EXPECT_TRUE(sink.messages.empty());  // no "File is ready."
    for (const std::string& output : outputs) {
      EXPECT_EQ(ReadBytes(folder / output), "earlier " + output);
    }
    EXPECT_EQ(EntriesOf(folder.path()), before);
    // The next job in the same process has its memory back.
    // A results line for Convert; a payee line, without a result code, for Run.
    WriteBytes(folder / "small.txt", c.convert ? "1;101010101;ACME;0\n" : "1;101010101;ACME;\n");
    const RecordingSink next =
        c.convert ? Convert(folder.path(), "small.txt") : Prepare(folder.path(), "small.txt");
    EXPECT_EQ(next.messages, (Lines{"File is ready."}));
  });
}

INSTANTIATE_TEST_SUITE_P(
    environment_faults, LittleMemoryTest,
    ::testing::Values(
        // An Excel 2.1 file of 500 MiB, most of it a hole: its records are read whole.
        MemoryCase{"an .xls larger than the memory left", false, "payees.xls",
                   [](const std::string& path) {
                     WriteBytes(path, std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8));
                     std::filesystem::resize_file(PathFromUtf8(path), std::uintmax_t{500} << 20);
                   }},
        // Streamed into the rows, which outgrow what is left as they are read.
        MemoryCase{"a .csv whose rows outgrow the memory left", false, "payees.csv",
                   [](const std::string& path) {
                     std::string list = "TIN,Name\n";
                     for (int i = 0; i < 1'000'000; ++i) {
                       list += std::to_string(100000000 + i) + ",Payee Name " + std::to_string(i) +
                               "\n";
                     }
                     WriteBytes(path, list);
                   }},
        MemoryCase{"a results line longer than the memory left", true, "results.txt",
                   [](const std::string& path) {
                     WriteBytes(path, "1;101010101;" + std::string(15 << 20, 'N') + ";0\n");
                   }}));

// --- an output another program holds open ---

struct HeldCase {
  const char* what;
  bool convert;
  // It must be one of the outputs of the job that `convert` selects, as the test writes no others.
  const char* held;  // the earlier output the other program holds
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.what; }

class HeldOutputTest : public ::testing::TestWithParam<HeldCase> {};

// As Excel holds the workbook or a text file it shows: the run is told which
// file, and the earlier outputs and the folder are as they were.
TEST_P(HeldOutputTest, is_told_and_every_earlier_file_survives) {
  // Where a held file can still be replaced, the job would succeed and there would be no error to
  // check.
  if (!testing::kHeldFilesStay) {
    GTEST_SKIP() << "Linux lets a program replace a file that another holds open";
  }
  const HeldCase& c = GetParam();
  TempFolder folder;
  const std::string input = c.convert ? "results.txt" : "payees.txt";
  const Lines outputs = c.convert ? Lines{kWorkbook} : Lines{kReport, kUpload};
  // The two short TINs give the report lines of its own, while the twenty good rows fill the
  // upload file.
  WriteBytes(folder / input, c.convert ? ResultsLines(20) : PayeeList(20, 2));
  for (const std::string& output : outputs) WriteBytes(folder / output, "earlier " + output);
  const Lines entries = folder.Entries();
  {
    // The hold lasts to the end of this block, so it covers the job but not the reading back of
    // the outputs below.
    const testing::HeldFile held(folder / c.held);
    // If the file were not really held, the job could replace it and the checks below would say
    // nothing about the fault.
    ASSERT_TRUE(held.held());
    const RecordingSink sink =
        c.convert ? Convert(folder.path(), input) : Prepare(folder.path(), input);
    EXPECT_EQ(sink.errors, (Lines{"cannot write \"" + folder / c.held +
                                  "\": the file is open in another program"}));
    EXPECT_TRUE(sink.messages.empty());  // no "File is ready."
  }
  EXPECT_EQ(folder.Entries(), entries);
  // Outputs that nobody held are checked too: when the upload file is held, the report must also
  // keep its earlier bytes, so the pair is never half replaced.
  for (const std::string& output : outputs) {
    EXPECT_EQ(ReadBytes(folder / output), "earlier " + output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    environment_faults, HeldOutputTest,
    ::testing::Values(HeldCase{"report held open", false, "Potential Errors.txt"},
                      HeldCase{"upload file held open", false, "Ready for TIN Match.txt"},
                      HeldCase{"workbook held open", true, "Tin Match Results.xlsx"}));

}  // namespace
}  // namespace kestrin
