#include <cstdio>
#include <cstring>
#include <string>

#include "cli/convert_command.h"
#include "cli/huge_pages.h"
#include "cli/interrupt_handling.h"
#include "cli/prepare_command.h"

namespace {

constexpr const char* kUsage =
    "Usage: kestrin-cli COMMAND FILE\n"
    "\n"
    "Commands:\n"
    "  prepare LIST      check a payee list (.txt, .xls or .xlsx) and write\n"
    "                    \"Potential Errors.txt\" and \"Ready for TIN Match.txt\" beside it\n"
    "  convert RESULTS   turn the service's results file into \"Tin Match Results.xlsx\"\n"
    "                    beside it, then count the lines by result code\n"
    "\n"
    "Options:\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "The exit status is 0 only when the output was written (\"File is ready.\").\n";

int UsageError(const char* problem) {
  std::fprintf(stderr, "kestrin-cli: %s\n\n%s", problem, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc >= 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::printf("kestrin-cli %s\n", KESTRIN_VERSION);
    return 0;
  }
  if (argc < 2) return UsageError("no command given");

  const std::string command = argv[1];
  kestrin::RemoveTemporariesOnInterrupt();
  if (command == "prepare") {
    if (argc != 3) return UsageError("prepare takes exactly one file");
    // Only the preparation run holds the whole list in memory; the conversion streams.
    kestrin::PreferHugePages();
    return kestrin::RunPrepareCommand(argv[2]);
  }
  if (command == "convert") {
    if (argc != 3) return UsageError("convert takes exactly one file");
    return kestrin::RunConvertCommand(argv[2]);
  }
  return UsageError(("unknown command \"" + command + "\"").c_str());
}
