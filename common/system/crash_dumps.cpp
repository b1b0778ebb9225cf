#include "common/system/crash_dumps.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace kestrin {

#ifdef _WIN32

namespace {

// Ends the process with the exception's code before Windows Error Reporting, which
// would save a dump of its memory (or, as an office's policy may have it, keep one).
LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* exception) {
  ::TerminateProcess(::GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void TurnOffCrashDumps() {
  // No error report, also for a crash the filter below does not see.
  ::SetErrorMode(::GetErrorMode() | SEM_NOGPFAULTERRORBOX);
  ::SetUnhandledExceptionFilter(EndAtOnce);
}

#else

void TurnOffCrashDumps() {
  // Not dumpable covers a core_pattern that pipes the core to a program, which
  // ignores the size limit, and keeps the user's other processes from reading
  // the memory through /proc or ptrace; the limit covers a core file in the
  // working folder. The process itself still opens its /proc/self/fd files.
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const struct rlimit none = {0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

#endif

}  // namespace kestrin
