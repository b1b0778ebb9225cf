#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::testing {

// A program run in a terminal of its own (a pseudo-terminal, its controlling
// terminal), typed at as a user would. Everything it shows, on any stream,
// is in output(). No wait is timed: a program that never answers is stopped
// by the test runner's timeout.
class TerminalSession {
 public:
  TerminalSession(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~TerminalSession() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads until `text` has been shown since the last call, or the program
  // has closed the terminal; whether it was shown.
  bool ReadUntil(std::string_view text) {
    for (;;) {
      const std::size_t found = output_.find(text, searched_from_);
      if (found != std::string::npos) {
        searched_from_ = found + text.size();
        return true;
      }
      if (!ReadSome()) return false;
    }
  }
  void Type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t wrote = ::write(master_, keys.data(), keys.size());
      if (wrote <= 0) return;
      keys.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }
  // Whether the terminal shows what is typed, as the program left it.
  bool EchoIsOn() const {
    struct termios modes {};
    return ::tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
  }
  // Reads to the end and waits for the program: its exit status, or 128 and
  // the signal that ended it.
  int Wait() {
    while (ReadSome()) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& output() const { return output_; }

 private:
  bool ReadSome() {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // The terminal reads as an error (EIO) once the program has closed it.
      if (got <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
  std::size_t searched_from_ = 0;
};

}  // namespace kestrin::testing
