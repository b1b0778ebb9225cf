#include "common/system/processes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

namespace kestrin {

#ifdef _WIN32

ProcessId CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessIsGone(ProcessId id) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  // A process that ended lives on as an object while handles to it are open.
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  ::CloseHandle(process);
  return ended;
}

#else

ProcessId CurrentProcessId() { return static_cast<ProcessId>(::getpid()); }

bool ProcessIsGone(ProcessId id) {
  // Larger ids are no process's, and as a negative pid_t would name a process group.
  if (id == 0 || id > static_cast<ProcessId>(INT32_MAX)) return false;
  return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

#endif

bool LeftByEndedProcess(ProcessId owner) {
  return owner != 0 && owner != CurrentProcessId() && ProcessIsGone(owner);
}

}  // namespace kestrin
