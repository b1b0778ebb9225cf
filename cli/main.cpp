/*
 * Runs the command line after two process-wide setup calls, and returns its status.
 */
#include "cli/command_line.h"
#include "common/system/console.h"
#include "common/system/crash_dumps.h"

int main(int argc, char** argv) {
  kestrin::TurnOffCrashDumps();
  kestrin::ShowUtf8OnConsole();
  return kestrin::RunCommandLine(kestrin::Utf8Arguments(argc, argv));
}
