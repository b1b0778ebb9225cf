#include "cli/interrupt_handling.h"

#include <signal.h>

#include <array>

#include "common/interrupt_cleanup.h"
#include "common/terminal_password.h"

namespace kestrin {
namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

void OnInterrupt(int signal_number) {
  // A password being typed left the terminal without echo.
  RestoreTerminalEcho();
  RemoveTemporaryFiles();
  // The handler was reset on entry: the signal, delivered again once the
  // handler returns, ends the process with the status a shell expects.
  ::raise(signal_number);
}

}  // namespace

void RemoveTemporariesOnInterrupt() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : kEndingSignals) ::sigaction(signal_number, &action, nullptr);
}

}  // namespace kestrin
