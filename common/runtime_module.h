#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"

namespace kestrin {

// The code that needs a large library (the zip layer of the workbook readers,
// the results workbook writer) can be built into a module that a program
// loads on first use, so that starting the program and reading a text list do
// not pay for loading those libraries.
//
// A module exports one C entry point, `const void* <entry>(int interface)`,
// which returns its table of functions, or null when it was built for another
// interface version than the caller's.
using ModuleEntry = const void* (*)(int interface_version);

// `file_name` in the modules' folder for a program at `program_path`, e.g.
// "/usr/bin/kestrin-cli" -> "/usr/lib/kestrin/<file_name>". The folder lies
// the same way from the program in the build tree and once installed.
std::string ModulePathFor(std::string_view program_path, std::string_view file_name);

// `file_name` in the modules' folder of the running executable.
std::string ModulePath(std::string_view file_name);

// Loads the module at `path` (once per process; it stays loaded) and returns
// its table for `interface_version`, or why it cannot be had, e.g.
// `cannot load "/usr/lib/kestrin/libkestrin_zip_reader.so": file too short`.
std::variant<const void*, Failure> LoadModuleTable(const std::string& path, const char* entry_name,
                                                   int interface_version);

}  // namespace kestrin
