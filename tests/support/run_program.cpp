/*
 * Starts a program with its three standard streams redirected, waits for it to end and returns its
 * exit status. Windows takes one command line, so the arguments are quoted and joined there;
 * elsewhere they go to execv as a list, after a fork. ConsoleText evens out the line ends of the
 * output afterwards.
 */
#include "support/run_program.h"

#ifdef _WIN32
#include <windows.h>

#include "common/system/win32.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kestrin::testing {

#ifdef _WIN32

namespace {

// One argument as the C library of the program started splits its command line:
// quoted, with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  // An empty argument must be quoted too, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: a\"b has one there, so 1 * 2 + 1 = 3 are
    // written and then the quote, which the program reads back as a\"b. Before other characters
    // they are written as they were.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote comes next, so trailing backslashes are doubled to keep them from escaping
  // it.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE Inherited(const std::string& path, DWORD access, DWORD disposition) {
  // TRUE makes the handle inheritable, without which the program started could not use it as a
  // standard stream.
  SECURITY_ATTRIBUTES inherit{static_cast<DWORD>(sizeof(SECURITY_ATTRIBUTES)), nullptr, TRUE};
  return ::CreateFileW(win32::WidePath(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& out, const std::string& err) {
  std::wstring command_line = Quoted(win32::WideFromUtf8(program));
  for (const std::string& argument : arguments) {
    command_line += L" " + Quoted(win32::WideFromUtf8(argument));
  }
  const HANDLE input = Inherited("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = Inherited(out, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE error = Inherited(err, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, hence the mutable data(). The TRUE lets the
  // program inherit the handles.
  const bool started =
      ::CreateProcessW(win32::WidePath(program).c_str(), command_line.data(), nullptr, nullptr,
                       TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  // The program has its own copies by now, so these are closed whether it started or not.
  for (const HANDLE handle : {input, output, error}) {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
  if (!started) return -1;
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  const bool ended = ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return ended ? static_cast<int>(status) : -1;
}

#else

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& out, const std::string& err) {
  // The pointers lead into `program` and `arguments`, which outlive the call; execv needs the null
  // at the end.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit, not exit: the child must not flush the output buffers or run the exit handlers it
    // copied from the tests.
    if (input < 0 || output < 0 || error < 0) ::_exit(127);
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(error, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A signal caught by the tests may interrupt the wait, which then starts over.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

std::string ConsoleText(std::string output) {
#ifdef _WIN32
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    // Drops a CR only right before an LF: "a\r\nb\rc" becomes "a\nb\rc".
    if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    text += output[i];
  }
  return text;
#else
  return output;
#endif
}

}  // namespace kestrin::testing
