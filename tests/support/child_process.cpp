/*
 * Lets a test run code in a forked child whose user, limits or mounts can change without touching
 * the test program, and supplies ids of ended and running processes. RunInChild calls the set-up
 * and then the body in the child; the set-up's reason comes back through a pipe and the verdict as
 * an exit code. A set-up reports success with an empty string, and the With functions return one
 * to be called later, inside the child. On Windows RunInChild and the set-ups only give kNoFork as
 * their reason, and the ids come from cmd.exe.
 */
#include "support/child_process.h"

#ifdef _WIN32

#include <windows.h>

#include <cstdlib>
#include <stdexcept>

namespace kestrin::testing {

namespace {

const char kNoFork[] = "Windows cannot fork a test into a child process";

// Windows' command interpreter, started with `flags`.
PROCESS_INFORMATION StartCommandInterpreter(DWORD flags) {
  wchar_t system[MAX_PATH];
  ::GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring program = std::wstring(system) + L"\\cmd.exe";
  // A buffer that can be changed, because CreateProcessW may write into its command line.
  std::wstring command_line = L"cmd.exe /c exit 0";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        flags | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
    throw std::runtime_error("cannot start cmd.exe");
  }
  // The caller now owns both handles, process and thread, and has to close them.
  return process;
}

// Shared by RunningProcessId and EndWaitingChild; a null hProcess means that no child has been
// started yet.
PROCESS_INFORMATION waiting{};

void EndWaitingChild() {
  ::TerminateProcess(waiting.hProcess, 0);
  ::CloseHandle(waiting.hThread);
  ::CloseHandle(waiting.hProcess);
}

}  // namespace

ProcessId EndedProcessId() {
  const PROCESS_INFORMATION process = StartCommandInterpreter(0);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return process.dwProcessId;
}

ProcessId RunningProcessId() {
  // The first call starts the child and registers its end once; later calls return the same id.
  // Suspended from the start, it never gets to run its "exit 0".
  if (waiting.hProcess == nullptr) {
    waiting = StartCommandInterpreter(CREATE_SUSPENDED);
    std::atexit(EndWaitingChild);
  }
  return waiting.dwProcessId;
}

ChildOutcome RunInChild(const std::function<std::string()>&, const std::function<void()>&) {
  return {false, kNoFork};
}
std::string AsUnprivilegedUser() { return kNoFork; }
std::function<std::string()> WithSmallDisk(std::string, std::size_t) {
  return [] { return std::string(kNoFork); };
}
std::function<std::string()> WithLittleMemory(std::size_t) {
  return [] { return std::string(kNoFork); };
}

}  // namespace kestrin::testing

#else

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestrin::testing {
namespace {

// Differs from the 0 and 1 that report the body's result, so the parent can tell a set-up that
// gave up from a test that failed.
constexpr int kSkipped = 77;

// Reads until every write end is closed. An interrupted read is tried again; any other error
// returns what has come so far.
std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// Reads errno, so call it straight after the call that failed.
std::string Because(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

ChildOutcome RunInChild(const std::function<std::string()>& set_up,
                        const std::function<void()>& body) {
  int reason_pipe[2];
  if (::pipe(reason_pipe) != 0) return {false, Because("pipe")};
  // Output buffered before the fork would otherwise be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = ::fork();
  if (child < 0) return {false, Because("fork")};
  if (child == 0) {
    ::close(reason_pipe[0]);
    const std::string reason = set_up();
    if (!reason.empty()) {
      // If the reason cannot be sent, the child ends as failed rather than as skipped without a
      // reason.
      if (::write(reason_pipe[1], reason.data(), reason.size()) < 0) ::_exit(1);
      ::_exit(kSkipped);
    }
    body();
    // _exit does not flush stdio, so failures printed by the body would be lost without this. It
    // also skips the exit handlers inherited from the parent.
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(reason_pipe[1]);
  ChildOutcome outcome;
  // The parent has closed its own write end, so this read ends once the child is gone. Reading
  // before waiting keeps a child with a long reason from blocking on a full pipe.
  outcome.skipped = ReadAll(reason_pipe[0]);
  ::close(reason_pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {false, Because("waitpid")};
  }
  outcome.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The text counts only with the exit code that goes with it. A child killed by a signal is thus
  // neither passed nor skipped.
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == kSkipped)) outcome.skipped.clear();
  return outcome;
}

std::string AsUnprivilegedUser() {
  if (::geteuid() != 0) return "";
  constexpr gid_t kNoGroup = 65534;
  constexpr uid_t kNobody = 65534;
  // The user goes last: once root is given up, the process may no longer change its groups.
  if (::setgroups(0, nullptr) != 0) return Because("setgroups");
  if (::setgid(kNoGroup) != 0) return Because("setgid");
  if (::setuid(kNobody) != 0) return Because("setuid");
  return "";
}

ProcessId EndedProcessId() {
  // The child exits at once and is waited for, because until then it would remain as a zombie and
  // its id would still exist.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<ProcessId>(child);
}

ProcessId RunningProcessId() { return static_cast<ProcessId>(::getppid()); }

std::function<std::string()> WithLittleMemory(std::size_t spare) {
  return [spare]() -> std::string {
#if defined(__SANITIZE_ADDRESS__)
    return "AddressSanitizer's shadow memory needs more address space than any such limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
    return "a sanitizer's shadow memory needs more address space than any such limit";
#endif
#endif
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return Because("reading /proc/self/statm");
    unsigned long pages = 0;
    const int read = std::fscanf(statm, "%lu", &pages);
    std::fclose(statm);
    if (read != 1) return "/proc/self/statm holds no size";
    // The first number in statm is the mapped size in pages, taken when the set-up runs in the
    // child. With 50,000 pages of 4,096 bytes the limit is 204,800,000 plus `spare`.
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                         static_cast<rlim_t>(spare);
    const struct rlimit address_space { limit, limit };
    if (::setrlimit(RLIMIT_AS, &address_space) != 0) return Because("setrlimit");
    return "";
  };
}

std::function<std::string()> WithSmallDisk(std::string folder, std::size_t bytes) {
  return [folder = std::move(folder), bytes]() -> std::string {
    // This needs privileges; without them the reason returned makes the child skip its body.
    if (::unshare(CLONE_NEWNS) != 0) return Because("a mount table of its own (unshare)");
    // Keep the mount below out of the machine's own mount table.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return Because("private mounts");
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    // Nothing unmounts this: it goes away with the child's mount table when the child ends.
    if (::mount("kestrin-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
      return Because("mounting a tmpfs");
    }
    return "";
  };
}

}  // namespace kestrin::testing

#endif
