/*
 * Takes every file for which `one` did not return true as failed: three files with two true
 * results give "2 ready, 1 failed" and status 1. PrintLine drops the headings and the count under
 * --quiet or --json.
 */
#include "cli/batch.h"

#include "cli/command_sink.h"

namespace kestrin {

int RunEachFile(const CommandOptions& options,
                const std::function<bool(const std::string& file)>& one) {
  const bool several = options.files.size() > 1;
  std::size_t ready = 0;
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    if (several) PrintLine(options, (i == 0 ? "" : "\n") + options.files[i] + ":");
    if (one(options.files[i])) ++ready;
  }
  const std::size_t failed = options.files.size() - ready;
  if (several) {
    PrintLine(options,
              "\n" + std::to_string(ready) + " ready, " + std::to_string(failed) + " failed");
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace kestrin
