#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace kestrin::testing {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the kestrin-cli at `program` with `arguments` (already quoted for the shell).
inline CliRun RunProgram(const std::string& program, const TempFolder& scratch,
                         const std::string& arguments) {
  const std::string out = scratch / "stdout", err = scratch / "stderr";
  const std::string command = "'" + program + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
}

// Runs the kestrin-cli of the build tree with `arguments`.
inline CliRun RunCli(const TempFolder& scratch, const std::string& arguments) {
  return RunProgram(KESTRIN_CLI, scratch, arguments);
}

// `json` parsed by Python's json module and flattened: "0.status" -> "\"ready\"",
// "0.removed_by_pass.name pass" -> "0". Empty when it is not one JSON object
// per line.
inline std::map<std::string, std::string> ParseJsonLines(const TempFolder& scratch,
                                                         const std::string& json) {
  WriteBytes(scratch / "json", json);
  const std::string command = std::string(KESTRIN_PYTHON3) + " '" + KESTRIN_JSON_FLATTENER + "' '" +
                              scratch / "json" + "' >'" + scratch / "flat" + "'";
  std::map<std::string, std::string> values;
  if (std::system(command.c_str()) != 0) return values;
  std::istringstream flat(ReadBytes(scratch / "flat"));
  for (std::string line; std::getline(flat, line);) {
    const std::size_t equals = line.find('=');
    values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

// A text as the flattened JSON holds it.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace kestrin::testing
