#include "cli/command_line.h"
#include "common/console.h"
#include "common/crash_dumps.h"

int main(int argc, char** argv) {
  kestrin::TurnOffCrashDumps();
  kestrin::ShowUtf8OnConsole();
  return kestrin::RunCommandLine(kestrin::Utf8Arguments(argc, argv));
}
