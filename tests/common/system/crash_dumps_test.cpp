#include "common/system/crash_dumps.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRIN_UNDER_ASAN 1
#endif
#endif

#ifdef _WIN32

// Windows Error Reporting cannot be watched under Wine. What stands for it here is
// a handler of unhandled exceptions set before, as a crash reporter sets one: after
// TurnOffCrashDumps a crash ends the process at once, with the crash's code, and
// nothing else sees it.
const char* const kReported = "crash_dumps_test.reported";

LONG WINAPI Report(EXCEPTION_POINTERS*) {
  testing::WriteBytes(kReported, "the crash was reported");
  return EXCEPTION_CONTINUE_SEARCH;
}

TEST(crash_dumps, a_crash_ends_the_process_with_its_code_and_no_report) {
  ::DeleteFileA(kReported);
  EXPECT_EXIT(
      {
        ::SetUnhandledExceptionFilter(Report);
        TurnOffCrashDumps();
        ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
      },
      ::testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "");
  EXPECT_FALSE(testing::Exists(kReported));
  ::DeleteFileA(kReported);
}

#elif defined(KESTRIN_UNDER_ASAN)

TEST(crash_dumps, a_crash_leaves_no_core_where_one_would_be_written) {
  GTEST_SKIP() << "AddressSanitizer turns core dumps off itself (and its core would be huge)";
}

#else

// Crashes a child in `folder`, with core dumps allowed as far as the system
// lets a process allow them, after TurnOffCrashDumps or not; its status.
int CrashInChild(const std::string& folder, bool turned_off) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(2);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_CORE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_CORE, &limit);
    if (turned_off) TurnOffCrashDumps();
    ::signal(SIGSEGV, SIG_DFL);
    ::raise(SIGSEGV);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(crash_dumps, a_crash_leaves_no_core_where_one_would_be_written) {
  TempFolder plain;
  const int dumped = CrashInChild(plain.path(), false);
  ASSERT_TRUE(WIFSIGNALED(dumped) && WTERMSIG(dumped) == SIGSEGV) << "status " << dumped;
  if (!WCOREDUMP(dumped)) {
    GTEST_SKIP() << "this system writes no core dump for a process here (its core_pattern or "
                    "hard limit)";
  }
  TempFolder folder;
  const int status = CrashInChild(folder.path(), true);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_TRUE(folder.Entries().empty()) << ::testing::PrintToString(folder.Entries());
}

#endif

}  // namespace
}  // namespace kestrin
