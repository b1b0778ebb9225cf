/*
 * Forks a child that runs the job and writes its bytes into a pipe; the parent drains the pipe,
 * reaps the child and returns the bytes only when the reading and the child's exit both went well.
 */
#include "sheets/isolated_call.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kestrin::sheets {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> RunIsolated(const std::function<std::string()>& job) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipe_ends[0]);
    const bool sent = WriteAll(pipe_ends[1], job());
    // _exit: the parent's atexit handlers and buffered streams are not ours.
    ::_exit(sent ? 0 : 1);
  }

  ::close(pipe_ends[1]);
  // Read to the end before waitpid: a child with more output than the pipe holds blocks in write
  // until it is drained. The end shows only because the parent has closed its own write end.
  std::string bytes;
  char buffer[1 << 16];
  bool read_failed = false;
  for (;;) {
    const ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_failed = true;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_ends[0]);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A child that died midway may have sent part of its bytes; they are dropped.
  if (read_failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return bytes;
}

}  // namespace kestrin::sheets
