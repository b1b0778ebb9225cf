#include "common/failure.h"

#include <cstring>

namespace kestrin {

Failure FileFailure(std::string_view verb, std::string_view path, std::string_view reason) {
  std::string message = "cannot ";
  message += verb;
  message += " \"";
  message += path;
  message += "\": ";
  message += reason;
  return Failure{std::move(message)};
}

std::string ErrorText(int error_number) {
  if (error_number == kErrnoInUse) return "the file is open in another program";
  return std::strerror(error_number);
}

Failure NotEnoughMemory(std::string_view path) {
  std::string message = "not enough memory to read \"";
  message += path;
  message += "\"";
  return Failure{std::move(message)};
}

Failure Cancellation() { return Failure{"cancelled", true}; }

Failure FileFailure(std::string_view verb, std::string_view path, int error_number) {
  return FileFailure(verb, path, ErrorText(error_number));
}

}  // namespace kestrin
