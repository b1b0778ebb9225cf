#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRIN_UNDER_ASAN 1
#endif
#endif

#if !defined(_WIN32) && !defined(KESTRIN_UNDER_ASAN)

// A program started in `folder` on a terminal of its own, with core dumps
// allowed as far as the system lets a process allow them (as a shell after
// `ulimit -c unlimited` starts it), so that a crash would leave its core there.
class CrashingProgram {
 public:
  CrashingProgram(const std::string& folder, const Lines& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      struct rlimit limit {};
      ::getrlimit(RLIMIT_CORE, &limit);
      limit.rlim_cur = limit.rlim_max;
      ::setrlimit(RLIMIT_CORE, &limit);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::fcntl(terminal_, F_SETFL, ::fcntl(terminal_, F_GETFL) | O_NONBLOCK);
  }
  ~CrashingProgram() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
  }
  CrashingProgram(const CrashingProgram&) = delete;
  CrashingProgram& operator=(const CrashingProgram&) = delete;

  // Waits until the process runs `program` and has got as far as `until`
  // says: kStarted, or kShown (it showed `text` on its terminal), or
  // kCoreSizeZero (its core size limit reads 0, which a program turning core
  // dumps off sets last). False when it ended first. What it shows is read
  // meanwhile, so that it never waits to write. No wait is timed: a program
  // that never gets there is stopped by the test runner's timeout.
  enum Until { kStarted, kShown, kCoreSizeZero };
  bool WaitUntil(const std::string& program, Until until, const std::string& text = "") {
    char target[PATH_MAX];
    if (::realpath(program.c_str(), target) == nullptr) return false;
    const std::string wanted = target;
    for (;;) {
      char shown[4096];
      for (ssize_t got; (got = ::read(terminal_, shown, sizeof shown)) > 0;) {
        output_.append(shown, static_cast<std::size_t>(got));
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return false;
      }
      const std::string proc = "/proc/" + std::to_string(pid_);
      const ssize_t length = ::readlink((proc + "/exe").c_str(), target, sizeof target - 1);
      const bool running =
          length > 0 && std::string(target, static_cast<std::size_t>(length)) == wanted;
      if (running && (until == kStarted || (until == kShown && output_.find(text) != npos) ||
                      (until == kCoreSizeZero && CoreLimit(proc) == "0"))) {
        return true;
      }
      const struct timespec pause = {0, 5'000'000};
      ::nanosleep(&pause, nullptr);
    }
  }

  // Crashes it as a fault of its own would (SIGSEGV); its wait status.
  int Crash() {
    ::kill(pid_, SIGSEGV);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }

 private:
  static std::string CoreLimit(const std::string& proc) {
    std::ifstream limits(proc + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
      if (!line.starts_with("Max core file size")) continue;
      std::istringstream fields(line.substr(std::string_view("Max core file size").size()));
      std::string soft;
      fields >> soft;
      return soft;
    }
    return "";
  }

  static constexpr std::size_t npos = std::string::npos;

  pid_t pid_ = -1;
  int terminal_ = -1;
  bool ended_ = false;
  std::string output_;  // what it showed on its terminal
};

// Whether a process started this way leaves a core when it crashes here:
// `sleep`, which does nothing about it, crashed in a folder of its own.
bool ThisSystemDumpsCores() {
  TempFolder folder;
  const std::string sleep = "/bin/sleep";
  CrashingProgram program(folder.path(), {sleep, "600"});
  if (!program.WaitUntil(sleep, CrashingProgram::kStarted)) return false;
  return WCOREDUMP(program.Crash());
}

struct ProgramCase {
  const char* what;
  const char* program;  // "": not built here
  bool window;          // needs the X display
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.what; }

class CrashedProgramTest : public ::testing::TestWithParam<ProgramCase> {};

// The program holds a list (kestrin-cli waits for the password of an
// encrypted one; the window shows its dialog) when it crashes: no core is
// left in its folder, none goes to a program that collects them, and the
// folder holds what it held.
TEST_P(CrashedProgramTest, leaves_no_core_when_it_crashes) {
  const ProgramCase& c = GetParam();
  if (*c.program == '\0') GTEST_SKIP() << "the window program is not built here";
  if (c.window && std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  if (!ThisSystemDumpsCores()) {
    GTEST_SKIP() << "this system writes no core dump for a crash here (core_pattern, limits)";
  }
  TempFolder folder;
  Lines command = {c.program};
  Lines entries;
  if (!c.window) {
    testing::WriteBytes(folder / "payees.xlsx",
                        testing::ReadBytes(testing::FixturePath("sheets/encrypted-accents.xlsx")));
    command.insert(command.end(), {"prepare", folder / "payees.xlsx"});
    entries.push_back("payees.xlsx");
  }
  CrashingProgram program(folder.path(), command);
  // The prompt comes once the list is open; the window has no such sign, and
  // is crashed once it has turned core dumps off (or never, if it does not).
  const bool there = c.window ? program.WaitUntil(c.program, CrashingProgram::kCoreSizeZero)
                              : program.WaitUntil(c.program, CrashingProgram::kShown,
                                                  "Password for \"" + folder / "payees.xlsx");
  ASSERT_TRUE(there) << c.program << " ended by itself";
  const int status = program.Crash();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_EQ(folder.Entries(), entries);
}

#ifdef KESTRIN_WINDOW_PROGRAM
constexpr const char* kWindowProgram = KESTRIN_WINDOW_PROGRAM;
#else
constexpr const char* kWindowProgram = "";
#endif

INSTANTIATE_TEST_SUITE_P(crashed_program, CrashedProgramTest,
                         ::testing::Values(ProgramCase{"kestrin-cli", KESTRIN_CLI, false},
                                           ProgramCase{"kestrin", kWindowProgram, true}));

#else

TEST(crashed_program, is_watched_on_linux_only) {
#ifdef _WIN32
  GTEST_SKIP() << "a crash's core and a terminal of its own (forkpty) are Linux's; "
                  "common_tests holds Windows' crash to its code";
#else
  GTEST_SKIP() << "AddressSanitizer turns core dumps off itself before the program does";
#endif
}

#endif

}  // namespace
}  // namespace kestrin
