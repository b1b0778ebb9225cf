#include "common/output/interrupt_cleanup.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <string>
#include <variant>
#include <vector>

#include "common/output/pending_file.h"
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
  ForgetTemporaryFile(b);
  RemoveTemporaryFiles();
  ForgetTemporaryFile(a);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"b", "c"}));
}

// A list of a million rows has a report and eleven upload files pending at
// once; a run may have more, and paths as long as the system takes.
TEST(interrupt_cleanup, holds_as_many_files_as_a_run_has) {
  TempFolder folder;
  std::vector<int> slots;
  for (int i = 0; i < 100; ++i) {
    const std::string name = folder / ("part " + std::to_string(i));
    WriteBytes(name, "x");
    slots.push_back(RememberTemporaryFile(name.c_str()));
    ASSERT_GE(slots.back(), 0);
    TemporaryFileMade(slots.back());
  }
  const std::string long_path = folder / std::string(20000, 'x');
  const int long_slot = RememberTemporaryFile(long_path.c_str());
  EXPECT_GE(long_slot, 0);
  ForgetTemporaryFile(long_slot);
  ForgetTemporaryFile(slots[7]);  // put in place meanwhile: it stays
  RemoveTemporaryFiles();
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"part 7"});
  for (const int slot : slots) ForgetTemporaryFile(slot);
  // The slots come back: a process running one job after another never runs out.
  const int again = RememberTemporaryFile("/nonexistent/x");
  EXPECT_GE(again, 0);
  EXPECT_LE(again, 100);
  ForgetTemporaryFile(again);
}

#ifndef _WIN32

// A file system without unnamed files, where the outputs have hidden names
// while they are written.
class NoUnnamedFiles : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override {
    if ((flags & kOpenUnnamed) == kOpenUnnamed) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
};

const std::string kNoSource;  // the outputs are their owner's alone

#endif

class InterruptTest : public ::testing::TestWithParam<int> {};

// Windows has no signals: Ctrl-C and a closed console call a handler on a
// thread of its own, which removes the same remembered files (above).
TEST_P(InterruptTest, removes_the_temporary_outputs_and_ends_by_the_signal) {
#ifdef _WIN32
  GTEST_SKIP() << "signals and fork are Linux's";
#else
  const int signal_number = GetParam();
  TempFolder folder;
  WriteBytes(folder / "out.txt", "earlier");
  const pid_t child = ::fork();
  if (child == 0) {
    RemoveTemporariesOnInterrupt();
    const NoUnnamedFiles fs;
    auto first = PendingFile::Create(folder / "out.txt", kNoSource, fs);
    auto second = PendingFile::Create(folder / "out.xlsx", kNoSource, fs);
    if (std::get<PendingFile>(first).Write("half")) ::_exit(3);
    if (std::holds_alternative<Failure>(std::get<PendingFile>(second).PathForExternalWriter())) {
      ::_exit(3);
    }
    // The eleven upload files of a list of a million rows, all pending.
    std::vector<PendingFile> parts;
    for (int part = 1; part <= 11; ++part) {
      auto created = PendingFile::Create(folder / ("part " + std::to_string(part) + " of 11.txt"),
                                         kNoSource, fs);
      if (!std::holds_alternative<PendingFile>(created)) ::_exit(3);
      parts.push_back(std::move(std::get<PendingFile>(created)));
      if (parts.back().Write("1;123456789;PAYEE;\r\n")) ::_exit(3);
    }
    if (testing::EntriesOf(folder.path()).size() != 14) ::_exit(4);
    ::raise(signal_number);
    ::_exit(5);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signal_number);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(testing::ReadBytes(folder / "out.txt"), "earlier");
#endif
}

#ifdef _WIN32
// The signals' numbers, which Windows does not have, only name the cases.
INSTANTIATE_TEST_SUITE_P(interrupt_cleanup, InterruptTest, ::testing::Values(2, 15, 1));
#else
INSTANTIATE_TEST_SUITE_P(interrupt_cleanup, InterruptTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP));
#endif

}  // namespace
}  // namespace kestrin
