/*
 * Calls ShowUtf8OnConsole before anything is printed, then returns RunCommandLine's status.
 */
#include "cli/command_line.h"
#include "common/console.h"

int main(int argc, char** argv) {
  kestrin::ShowUtf8OnConsole();
  return kestrin::RunCommandLine(kestrin::Utf8Arguments(argc, argv));
}
