#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kestrin {

// The command line's arguments as UTF-8 on every system. Windows hands `argv` over in
// the ANSI code page, which cannot hold every file name, so there they are read again
// from the UTF-16 command line.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes a console show the program's UTF-8 output as text (Windows switches its console
// to UTF-8 until the program ends; elsewhere the terminal reads UTF-8 already).
void ShowUtf8OnConsole();

// Whether `out` is a terminal: the only place a line rewritten in place makes sense. On
// Windows a console, which is then set to read the terminal sequences that do that.
bool IsTerminal(std::FILE* out);

}  // namespace kestrin
