#pragma once

#include <string>
#include <vector>

namespace kestrin::testing {

// Whether the tests have Python (with openpyxl) to read what Kestrin wrote:
// not the Windows tests, which run under Wine.
#ifdef _WIN32
inline constexpr bool kPythonAtHand = false;
#else
inline constexpr bool kPythonAtHand = true;
#endif

// Runs `program` with `arguments` (each handed over as it is, no shell between),
// its standard output and error going to the files `out` and `err`, its input
// empty. Returns its exit status, or -1 when it could not start or did not end
// by itself (a signal).
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& out, const std::string& err);

// A program's console output as the C library reads it in text mode: Windows
// programs end their lines there with CR LF, as Windows' own do.
std::string ConsoleText(std::string output);

}  // namespace kestrin::testing
