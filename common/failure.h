#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// A failure the user must be told about: names the file and the reason,
// e.g. `cannot read "/lists/payees.txt": Permission denied`.
struct Failure {
  std::string message;
  // The job stopped because the user asked it to (Cancellation()), not
  // because something failed.
  bool cancelled = false;
};

// An errno value of Kestrin's own: the file is open in another program that does not let
// it be replaced or removed (Windows refuses that; Linux never does).
inline constexpr int kErrnoInUse = 0x4B00;

// The reason an errno value stands for: the C library's text on Linux, Windows' own words
// on Windows ("Access is denied"), or Kestrin's for its own.
std::string ErrorText(int error_number);

// What a job that stops on the user's request returns through its failure
// path, so that everything it started is undone as after a failure.
Failure Cancellation();

// "cannot <verb> "<path>": <reason>", the one shape every file failure takes.
Failure FileFailure(std::string_view verb, std::string_view path, std::string_view reason);

// The same, with the reason taken from an errno value.
Failure FileFailure(std::string_view verb, std::string_view path, int error_number);

// What a job says when memory ran out while it read `path` (an allocation
// failed): `not enough memory to read "<path>"`.
Failure NotEnoughMemory(std::string_view path);

}  // namespace kestrin
