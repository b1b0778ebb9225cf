#pragma once

#include <string_view>

#include "common/secrets/password.h"

namespace kestrin {

enum class TerminalRead {
  kRead,        // the password is in `password`
  kNoTerminal,  // the process has no terminal to ask on
  kEnded,       // the user ended the input (Ctrl-D) instead
  kTooLong,     // the line was longer than kMaxPasswordBytes
  kFailed,      // reading the terminal failed
};

// Shows `prompt` on the process's terminal (/dev/tty, even when the standard
// streams go elsewhere, as sudo and ssh ask; the console, CONIN$ and CONOUT$,
// on Windows) and reads one line with echo off into `password`. The terminal's modes are put back
// on every return and, through RestoreTerminalEcho, when a signal ends the process meanwhile.
TerminalRead ReadPasswordFromTerminal(std::string_view prompt, Password& password);

// Puts back the terminal modes a password read changed, if one is going on.
// Async-signal-safe: for the handler of a signal that ends the process.
void RestoreTerminalEcho();

}  // namespace kestrin
