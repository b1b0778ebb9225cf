#pragma once

#include <string>
#include <vector>

namespace kestrin {

// kestrin-cli with its command line in UTF-8 (the program's name first): reads
// the options and the command, runs it on each file and returns the exit
// status. --help, --version and a wrong command line print and return at once.
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace kestrin
