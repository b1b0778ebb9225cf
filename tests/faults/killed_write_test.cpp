#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/output/folder_sweep.h"
#include "prepare/preparation_run.h"
#include "results/results_conversion.h"
#include "sheets/book.h"
#include "support/book_opening.h"
#include "support/child_process.h"
#include "support/recording_sink.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::ReadBytes;
using testing::RecordingSink;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

const std::string kReport = "Potential Errors.txt";
const std::string kUpload = "Ready for TIN Match.txt";

#ifndef _WIN32

// The real file system, except that the process kills itself with SIGKILL,
// as a crash or a power cut would end it, on its Nth call through it. Each
// call is noted, so that a run never killed lists the steps of the write.
class KillingFileSystem : public FileSystem {
 public:
  KillingFileSystem(std::size_t nth, bool unnamed_files)
      : nth_(nth), unnamed_files_(unnamed_files) {}

  int Open(const char* path, int flags, mode_t mode) const override {
    Step("open");
    if (!unnamed_files_ && (flags & kOpenUnnamed) == kOpenUnnamed) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, std::size_t size) const override {
    Step("read");
    return FileSystem::Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) const override {
    Step("write");
    return FileSystem::Write(fd, data, size);
  }
  int Fsync(int fd) const override {
    Step("sync");
    return FileSystem::Fsync(fd);
  }
  int Close(int fd) const override {
    Step("close");
    return FileSystem::Close(fd);
  }
  int Rename(const char* from, const char* to) const override {
    Step("rename");
    return FileSystem::Rename(from, to);
  }
  int Unlink(const char* path) const override {
    Step("unlink");
    return FileSystem::Unlink(path);
  }
  int Link(int fd, const char* path) const override {
    Step("link");
    return FileSystem::Link(fd, path);
  }
  int Stat(const char* path, struct stat* status) const override {
    Step("stat");
    return FileSystem::Stat(path, status);
  }
  int Fstat(int fd, struct stat* status) const override {
    Step("fstat");
    return FileSystem::Fstat(fd, status);
  }
  int Fchmod(int fd, mode_t mode) const override {
    Step("chmod");
    return FileSystem::Fchmod(fd, mode);
  }

  const Lines& steps() const { return steps_; }

  // A step too: the rows converted so far, told while the rows go to the
  // workbook's temporary files.
  class Progress final : public ProgressSink {
   public:
    explicit Progress(const KillingFileSystem& fs) : fs_(fs) {}
    void RowsDone(std::size_t) override { fs_.Step("progress"); }

   private:
    const KillingFileSystem& fs_;
  };

 private:
  void Step(const char* what) const {
    steps_.push_back(what);
    if (steps_.size() == nth_) ::kill(::getpid(), SIGKILL);
  }

  std::size_t nth_;  // 0: never
  bool unnamed_files_;
  mutable Lines steps_;
};

// Runs `job` in a child process that its file system kills at its `nth` call;
// whether that kill ended it.
bool KilledAtStep(std::size_t nth, bool unnamed_files,
                  const std::function<void(const KillingFileSystem&)>& job) {
  const pid_t child = ::fork();
  if (child == 0) {
    const KillingFileSystem killing(nth, unnamed_files);
    job(killing);
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
         WTERMSIG(status) == SIGKILL;
}

// The outputs in a folder: every file but the list or results file, by name.
using Outputs = std::map<std::string, std::string>;

bool IsInput(const std::string& name) { return name == "payees.txt" || name == "results.txt"; }

bool Prepare(const std::string& folder, const FileSystem& fs = RealFileSystem()) {
  RecordingSink sink;
  PreparationOptions options;
  options.today = [] { return CalendarDate{2024, 3, 7}; };
  options.file_system = &fs;
  return RunPreparation({folder + "/payees.txt", folder, "payees.txt"}, sink, options).ready;
}

Outputs OutputsIn(const std::string& folder) {
  Outputs outputs;
  for (const std::string& name : testing::EntriesOf(folder)) {
    if (!IsInput(name)) outputs[name] = ReadBytes(folder + "/" + name);
  }
  return outputs;
}

void Restore(const std::string& folder, const Outputs& outputs) {
  for (const std::string& name : testing::EntriesOf(folder)) {
    if (!IsInput(name)) ::unlink((folder + "/" + name).c_str());
  }
  for (const auto& [name, bytes] : outputs) WriteBytes(folder + "/" + name, bytes);
}

// `count` rows, every seventh with a TIN too short, so that the report has
// lines; the upload file is above one write's 64 KiB.
std::string PayeeList(int count, int first_tin) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    const std::string tin = i % 7 == 3 ? "12" : std::to_string(first_tin + i);
    list += "1;" + tin + ";PAYEE NUMBER " + std::to_string(i) + ";\n";
  }
  return list;
}

Lines Names(const Outputs& outputs) {
  Lines names;
  for (const auto& entry : outputs) names.push_back(entry.first);
  return names;
}

// A commit's journal, or its draft: names of files, no payee's data.
bool IsJournal(const std::string& name) {
  return (name.starts_with(".kestrin-commit-") || name.starts_with("..kestrin-commit-")) &&
         name.find(".aside-") == std::string::npos;
}

Outputs WithoutJournals(Outputs outputs) {
  std::erase_if(outputs, [](const auto& entry) { return IsJournal(entry.first); });
  return outputs;
}

std::size_t IndexOf(const Lines& steps, const std::string& step) {
  return static_cast<std::size_t>(std::find(steps.begin(), steps.end(), step) - steps.begin());
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRIN_UNDER_ASAN 1
#endif
#endif

#ifdef KESTRIN_UNDER_ASAN
// True when `steps[i]` lies inside a run that repeats a cycle of `period`
// steps, with a whole cycle of that run before it and another after it.
bool InsideRepeatedCycle(const Lines& steps, std::size_t i, std::size_t period) {
  if (i < period || i + period >= steps.size()) return false;
  for (std::size_t j = i - period; j <= i; ++j) {
    if (steps[j] != steps[j + period]) return false;
  }
  return true;
}
#endif

// The steps (counted from 1) at which a conversion is killed. Every one in a
// normal build. Under AddressSanitizer a forked child costs close to a second,
// so there a repeated cycle of steps (the library's scratch files: fifteen
// opens in a row, or open, open, unlink fifteen times where files must be
// named) is killed in its first and last cycle only: the cycles between leave
// the same kind of state, and the normal build visits each of them.
std::vector<std::size_t> KillPoints(const Lines& steps) {
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i < steps.size(); ++i) {
#ifdef KESTRIN_UNDER_ASAN
    bool repeated = false;
    for (std::size_t period = 1; period <= 3 && !repeated; ++period) {
      repeated = InsideRepeatedCycle(steps, i, period);
    }
    if (repeated) continue;
#endif
    points.push_back(i + 1);
  }
  return points;
}

// Kills a preparation run at each of its steps in turn, over `earlier`
// outputs, and looks at what is left once the next run in the folder has put
// right what the killed one left (UndoUnfinishedCommits and the sweep of
// temporaries): the earlier outputs, or the new ones, whole.
void KillAtEveryStep(const std::string& folder, bool unnamed_files, const Outputs& earlier) {
  // A run over the earlier outputs, never killed, counts the steps.
  WriteBytes(folder + "/payees.txt", PayeeList(3000, 200000000));
  Restore(folder, earlier);
  const KillingFileSystem counting(0, unnamed_files);
  ASSERT_TRUE(Prepare(folder, counting));
  const Outputs fresh = OutputsIn(folder);
  const Lines& steps = counting.steps();
  const std::size_t first_link = IndexOf(steps, "link");

  for (std::size_t nth = 1; nth <= steps.size(); ++nth) {
    const std::string at = "killed at step " + std::to_string(nth) + " (" + steps[nth - 1] + ")";
    Restore(folder, earlier);

    ASSERT_TRUE(KilledAtStep(nth, unnamed_files, [&](const KillingFileSystem& fs) {
      Prepare(folder, fs);
    })) << at;

    // Unnamed files leave nothing of the payees until they get their names,
    // which comes after the commit's journal.
    if (unnamed_files && nth - 1 <= first_link) {
      EXPECT_EQ(WithoutJournals(OutputsIn(folder)), earlier) << at;
    }
    SweepFolder(folder);
    const Outputs left = OutputsIn(folder);
    EXPECT_TRUE(left == earlier || left == fresh)
        << at << ": left " << ::testing::PrintToString(Names(left));
  }
}

#endif

struct KilledCase {
  const char* what;
  bool tmpfs;          // else the file system the build folder is on
  bool unnamed_files;  // else named temporaries, as on file systems without them
};

void PrintTo(const KilledCase& c, std::ostream* out) { *out << c.what; }

class KilledWriteTest : public ::testing::TestWithParam<KilledCase> {};

#ifndef _WIN32

// The earlier outputs: a run's pair, or a set of parts from a list of more
// than 100,000 rows (written here: such a run at every step would be slow).
Outputs EarlierPair(const std::string& folder) {
  WriteBytes(folder + "/payees.txt", PayeeList(2000, 100000000));
  EXPECT_TRUE(Prepare(folder));
  return OutputsIn(folder);
}

Outputs EarlierParts() {
  return {{kReport, "earlier report, Total rows: 250000\r\n"},
          {"Ready for TIN Match (1 of 3).txt", "1;100000000;ONE;\r\n"},
          {"Ready for TIN Match (2 of 3).txt", "1;100000001;TWO;\r\n"},
          {"Ready for TIN Match (3 of 3).txt", "1;100000002;THREE;\r\n"}};
}

void KillOverEachEarlierSet(const std::string& folder, bool unnamed_files) {
  KillAtEveryStep(folder, unnamed_files, EarlierPair(folder));
  KillAtEveryStep(folder, unnamed_files, EarlierParts());
}

// Kills a conversion of "results.txt" at each of its steps in turn (every
// call through the file system, which makes the workbook's file and the
// spreadsheet library's scratch files while it saves, and every progress
// report while the rows go to the library), over `earlier` outputs.
// Until the workbook gets its name no file may be left at all, not even a
// hidden one; after the sweep of temporaries by the next run, the earlier
// workbook or the new one, whole.
const std::string kWorkbook = "Tin Match Results.xlsx";

bool Convert(const std::string& folder, const KillingFileSystem& fs) {
  RecordingSink sink;
  KillingFileSystem::Progress progress(fs);
  ConversionOptions options;
  options.file_system = &fs;
  options.progress = &progress;
  return RunConversion({folder + "/results.txt", folder}, sink, options).ready;
}

// Two progress reports' worth of results lines.
std::string ResultsLines(int first_tin) {
  std::string lines;
  for (int i = 0; i < 2 * static_cast<int>(kProgressEvery); ++i) {
    lines += "1;" + std::to_string(first_tin + i) + ";PAYEE NUMBER " + std::to_string(i) + ";0\n";
  }
  return lines;
}

// The outputs as they read: a workbook's bytes hold the time it was saved,
// so a workbook is its rows and last TIN as read back.
Outputs Described(const std::string& folder) {
  Outputs outputs = OutputsIn(folder);
  for (auto& [name, bytes] : outputs) {
    if (!name.ends_with(".xlsx")) continue;
    auto opened = testing::OpenBook(folder + "/" + name);
    if (auto* failure = std::get_if<Failure>(&opened)) {
      bytes = "a workbook that does not read: " + Sentence(*failure);
      continue;
    }
    const sheets::Sheet* sheet = std::get<std::unique_ptr<sheets::Book>>(opened)->GetSheet(0);
    const std::uint32_t rows = sheet == nullptr ? 0 : sheet->EndRow();
    bytes = "a workbook of " + std::to_string(rows) + " rows";
    if (rows > 0) bytes += ", the last TIN " + std::string(sheet->ReadText(rows - 1, 1));
  }
  return outputs;
}

void KillConversionAtEveryStep(const std::string& folder, bool unnamed_files,
                               const Outputs& earlier) {
  WriteBytes(folder + "/results.txt", ResultsLines(200000000));
  Restore(folder, earlier);
  const Outputs before = Described(folder);
  const KillingFileSystem counting(0, unnamed_files);
  ASSERT_TRUE(Convert(folder, counting));
  const Outputs fresh = Described(folder);
  ASSERT_NE(fresh, before);
  const Lines& steps = counting.steps();
  // The workbook is complete once the library has saved it, when the
  // commit syncs it: until then it must have no name.
  const std::size_t first_sync = IndexOf(steps, "sync");
  ASSERT_LT(first_sync, steps.size());

  for (const std::size_t nth : KillPoints(steps)) {
    const std::string at = "killed at step " + std::to_string(nth) + " (" + steps[nth - 1] + ")";
    Restore(folder, earlier);

    ASSERT_TRUE(KilledAtStep(nth, unnamed_files, [&](const KillingFileSystem& fs) {
      Convert(folder, fs);
    })) << at;

    if (unnamed_files && nth - 1 <= first_sync) {
      EXPECT_EQ(Names(OutputsIn(folder)), Names(earlier)) << at;
    }
    SweepFolder(folder);
    const Outputs left = Described(folder);
    EXPECT_TRUE(left == before || left == fresh)
        << at << ": left " << ::testing::PrintToString(left);
  }
}

void KillConversionOverEachEarlierWorkbook(const std::string& folder, bool unnamed_files) {
  WriteBytes(folder + "/results.txt", ResultsLines(100000000));
  const KillingFileSystem never(0, true);
  ASSERT_TRUE(Convert(folder, never));
  KillConversionAtEveryStep(folder, unnamed_files, OutputsIn(folder));
  KillConversionAtEveryStep(folder, unnamed_files, {});
}

// A run of two upload files is killed at every step of its commit (from the
// first sync of its files to the removal of its journal, where the files get
// their names) and at steps drawn at random before it (a fixed seed), over an
// earlier run of three. The next run in the folder writes other names, one
// upload file or a conversion's workbook, and must find and sweep whatever
// the killed run left, whatever its name: the folder then holds whole runs'
// outputs and no hidden file.
constexpr int kRandomKills = 16;
constexpr unsigned kKillSeed = 37007;

std::vector<std::size_t> KillsInAndBeforeTheCommit(const Lines& steps) {
  const std::size_t commit = IndexOf(steps, "sync");
  std::vector<std::size_t> kills;
  for (std::size_t i = commit; i < steps.size(); ++i) kills.push_back(i + 1);
  std::mt19937 random(kKillSeed);
  std::uniform_int_distribution<std::size_t> before(1, commit);
  for (int k = 0; k < kRandomKills; ++k) kills.push_back(before(random));
  return kills;
}

Lines HiddenIn(const std::string& folder) {
  Lines hidden;
  for (const std::string& name : testing::EntriesOf(folder)) {
    if (name.starts_with(".")) hidden.push_back(name);
  }
  return hidden;
}

void KillAMultiPartRunBeforeOthers(const std::string& folder, bool unnamed_files) {
  const std::string two_parts = PayeeList(120000, 300000000);
  const std::string one_part = PayeeList(3000, 400000000);
  WriteBytes(folder + "/results.txt", ResultsLines(500000000));
  const Outputs earlier = EarlierParts();
  const KillingFileSystem never(0, unnamed_files);
  // What the runs write when nothing stops them.
  Restore(folder, earlier);
  WriteBytes(folder + "/payees.txt", one_part);
  ASSERT_TRUE(Prepare(folder, never));
  const Outputs next_fresh = OutputsIn(folder);
  Restore(folder, earlier);
  WriteBytes(folder + "/payees.txt", two_parts);
  const KillingFileSystem counting(0, unnamed_files);
  ASSERT_TRUE(Prepare(folder, counting));
  const Outputs fresh = OutputsIn(folder);
  ASSERT_TRUE(fresh.contains("Ready for TIN Match (2 of 2).txt"));

  const std::vector<std::size_t> kills = KillsInAndBeforeTheCommit(counting.steps());
  for (std::size_t k = 0; k < kills.size(); ++k) {
    const std::size_t nth = kills[k];
    const bool convert_next = k % 2 == 1;
    const std::string at = "killed at step " + std::to_string(nth) + " (" +
                           counting.steps()[nth - 1] + "), then " +
                           (convert_next ? "a conversion" : "a preparation of one upload file");
    Restore(folder, earlier);
    WriteBytes(folder + "/payees.txt", two_parts);
    ASSERT_TRUE(KilledAtStep(nth, unnamed_files, [&](const KillingFileSystem& fs) {
      Prepare(folder, fs);
    })) << at;
    // Unnamed files get their names only once the journal names them: a kill
    // never leaves a file of payees that no journal names.
    if (unnamed_files) {
      const Lines hidden = HiddenIn(folder);
      const bool named = std::any_of(hidden.begin(), hidden.end(), [](const std::string& name) {
        return !IsJournal(name) && name.find(".aside-") == std::string::npos;
      });
      const bool journal = std::any_of(hidden.begin(), hidden.end(), [](const std::string& name) {
        return name.starts_with(".kestrin-commit-") && IsJournal(name);
      });
      EXPECT_TRUE(!named || journal) << at << ": left " << ::testing::PrintToString(hidden);
    }

    if (convert_next) {
      ASSERT_TRUE(Convert(folder, never)) << at;
      EXPECT_EQ(HiddenIn(folder), Lines{}) << at;
      Outputs prepared = OutputsIn(folder);
      prepared.erase(kWorkbook);
      EXPECT_TRUE(prepared == earlier || prepared == fresh)
          << at << ": left " << ::testing::PrintToString(Names(prepared));
    } else {
      WriteBytes(folder + "/payees.txt", one_part);
      ASSERT_TRUE(Prepare(folder, never)) << at;
      EXPECT_EQ(HiddenIn(folder), Lines{}) << at;
      const Outputs left = OutputsIn(folder);
      EXPECT_EQ(Names(left), Names(next_fresh)) << at;
      EXPECT_TRUE(left == next_fresh) << at << ": the files differ from a run's own";
    }
  }
}

#endif

#ifndef _WIN32

// Runs `kills` in a folder on the case's disk (for the tmpfs cases in a child
// with a tmpfs of its own), with the case's kind of temporary files.
void OnTheCasesDisk(const KilledCase& c, void (*kills)(const std::string&, bool)) {
  ::setenv("TMPDIR", KESTRIN_BUILD_FOLDER, 1);
  TempFolder folder;
  if (!c.tmpfs) {
    kills(folder.path(), c.unnamed_files);
    return;
  }
  const testing::ChildOutcome child =
      testing::RunInChild(testing::WithSmallDisk(folder.path(), 64 << 20),
                          [&] { kills(folder.path(), c.unnamed_files); });
  if (!child.skipped.empty()) GTEST_SKIP() << "cannot mount a tmpfs here: " << child.skipped;
  EXPECT_TRUE(child.passed) << "the child process printed its failures above";
}

#endif

TEST_P(KilledWriteTest, a_killed_conversion_leaves_one_whole_workbook_and_no_temporary_file) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows cannot fork a test into a child to kill it";
#else
  OnTheCasesDisk(GetParam(), KillConversionOverEachEarlierWorkbook);
#endif
}

TEST_P(KilledWriteTest, leaves_one_whole_set_and_no_temporary_file) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows cannot fork a test into a child to kill it";
#else
  OnTheCasesDisk(GetParam(), KillOverEachEarlierSet);
#endif
}

TEST_P(KilledWriteTest, the_next_run_sweeps_what_a_killed_run_of_other_names_left) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows cannot fork a test into a child to kill it";
#else
  OnTheCasesDisk(GetParam(), KillAMultiPartRunBeforeOthers);
#endif
}

INSTANTIATE_TEST_SUITE_P(killed_write, KilledWriteTest,
                         ::testing::Values(KilledCase{"build folder, unnamed files", false, true},
                                           KilledCase{"build folder, named files", false, false},
                                           KilledCase{"tmpfs, unnamed files", true, true},
                                           KilledCase{"tmpfs, named files", true, false}));

}  // namespace
}  // namespace kestrin
