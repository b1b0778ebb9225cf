/*
 * Checks that a process ended by SIGINT, SIGTERM or SIGHUP takes its unfinished outputs with it
 * and leaves an earlier output as it was. The test forks; the child installs the handling, opens
 * two pending files and raises the signal on itself, and the parent then looks at how it ended and
 * what is left in the folder. The child reports trouble through its exit status, because a failed
 * expectation there would not reach the parent.
 */
#include "cli/interrupt_handling.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <variant>

#include "common/pending_file.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// A file system without unnamed files, where the outputs have hidden names
// while they are written.
class NoUnnamedFiles : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) const override {
    // O_TMPFILE is made of several bits, one of them shared with O_DIRECTORY, so the whole mask is
    // compared; testing for any bit would also refuse to open a plain directory.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
};

const std::string kNoSource;  // the outputs are their owner's alone

class InterruptTest : public ::testing::TestWithParam<int> {};

TEST_P(InterruptTest, removes_the_temporary_outputs_and_ends_by_the_signal) {
  const int signal_number = GetParam();
  TempFolder folder;
  WriteBytes(folder / "out.txt", "earlier");
  const pid_t child = ::fork();
  if (child == 0) {
    RemoveTemporariesOnInterrupt();
    const NoUnnamedFiles fs;
    auto first = PendingFile::Create(folder / "out.txt", kNoSource, fs);
    auto second = PendingFile::Create(folder / "out.xlsx", kNoSource, fs);
    // Write gives back something only on failure. _exit leaves at once and runs no destructors, so
    // they cannot do the cleaning up.
    if (std::get<PendingFile>(first).Write("half")) ::_exit(3);
    if (std::holds_alternative<Failure>(std::get<PendingFile>(second).PathForExternalWriter())) {
      ::_exit(3);
    }
    // out.txt and the two hidden temporaries make three. Without this check the test would also
    // pass if there had been nothing to remove.
    if (testing::EntriesOf(folder.path()).size() != 3) ::_exit(4);
    ::raise(signal_number);
    ::_exit(5);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The process must die of the signal itself, so that whoever started it can tell an interrupt
  // from an ordinary exit.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signal_number);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(testing::ReadBytes(folder / "out.txt"), "earlier");
}

INSTANTIATE_TEST_SUITE_P(interrupt_handling, InterruptTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP));

}  // namespace
}  // namespace kestrin
