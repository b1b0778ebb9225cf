#include "common/secrets/password_file.h"

#include <cerrno>

#include "common/system/file_system.h"

namespace kestrin {

std::variant<Password, Failure> ReadPasswordFile(const std::string& path) {
  const FileSystem& fs = RealFileSystem();
  const int fd = fs.Open(path.c_str(), O_RDONLY, 0);
  if (fd < 0) return FileFailure("read the password file", path, errno);
  Password password;
  bool too_long = false;
  // One byte at a time: nothing of the password is left in a buffer of its
  // own, and a pipe is read no further than its first line.
  char c = 0;
  for (;;) {
    const ssize_t got = fs.Read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      fs.Close(fd);
      return FileFailure("read the password file", path, error);
    }
    if (got == 0 || c == '\n') break;
    if (!password.Append(std::string_view(&c, 1))) {
      too_long = true;
      break;
    }
  }
  WipeMemory(&c, sizeof c);
  fs.Close(fd);
  std::string_view text = password.text();
  if (!too_long && text.ends_with('\r')) {
    Password line(text.substr(0, text.size() - 1));
    password = std::move(line);
  }
  if (too_long) {
    return FileFailure("read the password file", path,
                       "its first line is longer than " + std::to_string(kMaxPasswordBytes) +
                           " bytes, which no password is");
  }
  if (password.empty())
    return FileFailure("read the password file", path, "its first line, the password, is empty");
  return password;
}

}  // namespace kestrin
