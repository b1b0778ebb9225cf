#pragma once

namespace kestrin {

// kestrin-cli with its command line (the program's name first): reads the
// options and the command, runs it on each file and returns the exit status.
// --help, --version and a wrong command line print and return at once.
int RunCommandLine(int argc, char** argv);

}  // namespace kestrin
