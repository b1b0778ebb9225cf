#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/stale_temporaries.h"
#include "prepare/preparation_run.h"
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

// The real file system, except that the process kills itself with SIGKILL,
// as a crash or a power cut would end it, on its Nth call through it. Each
// call is noted, so that a run never killed lists the steps of the write.
class KillingFileSystem : public FileSystem {
 public:
  KillingFileSystem(std::size_t nth, bool unnamed_files)
      : nth_(nth), unnamed_files_(unnamed_files) {}

  int Open(const char* path, int flags, mode_t mode) const override {
    Step("open");
    if (!unnamed_files_ && (flags & O_TMPFILE) == O_TMPFILE) {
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
  int Exchange(const char* first, const char* second) const override {
    Step("exchange");
    return FileSystem::Exchange(first, second);
  }
  int Unlink(const char* path) const override {
    Step("unlink");
    return FileSystem::Unlink(path);
  }
  int Link(int fd, const char* path) const override {
    Step("link");
    return FileSystem::Link(fd, path);
  }

  const Lines& steps() const { return steps_; }

 private:
  void Step(const char* what) const {
    steps_.push_back(what);
    if (steps_.size() == nth_) ::kill(::getpid(), SIGKILL);
  }

  std::size_t nth_;  // 0: never
  bool unnamed_files_;
  mutable Lines steps_;
};

using Pair = std::pair<std::string, std::string>;  // report, upload

bool Prepare(const std::string& folder, const FileSystem& fs = RealFileSystem()) {
  RecordingSink sink;
  PreparationOptions options;
  options.today = [] { return CalendarDate{2024, 3, 7}; };
  options.file_system = &fs;
  return RunPreparation({folder + "/payees.txt", folder, "payees.txt"}, sink, options).ready;
}

Pair PairIn(const std::string& folder) {
  return {ReadBytes(folder + "/" + kReport), ReadBytes(folder + "/" + kUpload)};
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

std::string Describe(const Pair& left, const Pair& earlier, const Pair& fresh) {
  if (left == earlier) return "earlier pair";
  if (left == fresh) return "new pair";
  const auto which = [](const std::string& bytes, const std::string& old_bytes,
                        const std::string& new_bytes) {
    return bytes == old_bytes ? "earlier" : bytes == new_bytes ? "new" : "damaged";
  };
  return std::string(which(left.first, earlier.first, fresh.first)) + " report, " +
         which(left.second, earlier.second, fresh.second) + " upload file";
}

std::size_t IndexOf(const Lines& steps, const std::string& step, bool last = false) {
  const auto found = last ? std::find(steps.rbegin(), steps.rend(), step).base() - 1
                          : std::find(steps.begin(), steps.end(), step);
  return static_cast<std::size_t>(found - steps.begin());
}

// Kills a preparation run at each of its steps in turn, over an earlier pair
// of outputs, and looks at what is left once the next run's sweep is done.
void KillAtEveryStep(const std::string& folder, bool unnamed_files) {
  WriteBytes(folder + "/payees.txt", PayeeList(2000, 100000000));
  ASSERT_TRUE(Prepare(folder));
  const Pair earlier = PairIn(folder);
  // A run over the earlier pair, never killed, counts the steps.
  WriteBytes(folder + "/payees.txt", PayeeList(3000, 200000000));
  const KillingFileSystem counting(0, unnamed_files);
  ASSERT_TRUE(Prepare(folder, counting));
  const Pair fresh = PairIn(folder);
  const Lines steps = counting.steps();

  // Between the upload file's swap and the report's rename the two files
  // are of different runs: no order of two renames avoids that moment.
  const std::size_t swapped = IndexOf(steps, "exchange");
  const std::size_t renamed = IndexOf(steps, "rename", true);
  const std::size_t first_link = IndexOf(steps, "link");
  ASSERT_LT(swapped, renamed);

  const Lines outputs = {kReport, kUpload, "payees.txt"};
  for (std::size_t nth = 1; nth <= steps.size(); ++nth) {
    const std::string at = "killed at step " + std::to_string(nth) + " (" + steps[nth - 1] + ")";
    WriteBytes(folder + "/" + kReport, earlier.first);
    WriteBytes(folder + "/" + kUpload, earlier.second);

    const pid_t child = ::fork();
    if (child == 0) {
      const KillingFileSystem killing(nth, unnamed_files);
      Prepare(folder, killing);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << at;

    // Unnamed files leave nothing at all until they get their names.
    if (unnamed_files && nth - 1 <= first_link) {
      EXPECT_EQ(testing::EntriesOf(folder), outputs) << at;
    }
    RemoveStaleTemporaries(folder + "/" + kReport);
    RemoveStaleTemporaries(folder + "/" + kUpload);
    EXPECT_EQ(testing::EntriesOf(folder), outputs) << at;

    const std::string left = Describe(PairIn(folder), earlier, fresh);
    if (nth - 1 > swapped && nth - 1 <= renamed) {
      EXPECT_EQ(left, "earlier report, new upload file") << at;
    } else {
      EXPECT_TRUE(left == "earlier pair" || left == "new pair") << at << ": " << left;
    }
  }
}

struct KilledCase {
  const char* what;
  bool tmpfs;          // else the file system the build folder is on
  bool unnamed_files;  // else named temporaries, as on file systems without them
};

void PrintTo(const KilledCase& c, std::ostream* out) { *out << c.what; }

class KilledWriteTest : public ::testing::TestWithParam<KilledCase> {};

TEST_P(KilledWriteTest, leaves_one_whole_pair_and_no_temporary_file) {
  const KilledCase& c = GetParam();
  ::setenv("TMPDIR", KESTRIN_BUILD_FOLDER, 1);
  TempFolder folder;
  if (!c.tmpfs) {
    KillAtEveryStep(folder.path(), c.unnamed_files);
    return;
  }
  const testing::ChildOutcome child =
      testing::RunInChild(testing::WithSmallDisk(folder.path(), 64 << 20),
                          [&] { KillAtEveryStep(folder.path(), c.unnamed_files); });
  if (!child.skipped.empty()) GTEST_SKIP() << "cannot mount a tmpfs here: " << child.skipped;
  EXPECT_TRUE(child.passed) << "the child process printed its failures above";
}

INSTANTIATE_TEST_SUITE_P(killed_write, KilledWriteTest,
                         ::testing::Values(KilledCase{"build folder, unnamed files", false, true},
                                           KilledCase{"build folder, named files", false, false},
                                           KilledCase{"tmpfs, unnamed files", true, true},
                                           KilledCase{"tmpfs, named files", true, false}));

}  // namespace
}  // namespace kestrin
