#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace kestrin::testing {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// `words` split as a shell splits them, with single quotes only: "convert 'a b' c"
// gives {"convert", "a b", "c"}, and "''" an empty argument. No shell runs them, so
// the tests read the same on every system.
inline std::vector<std::string> ShellWords(const std::string& words) {
  std::vector<std::string> split;
  std::string word;
  bool in_word = false, quoted = false;
  for (const char c : words) {
    if (quoted) {
      if (c == '\'') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '\'') {
      quoted = in_word = true;
    } else if (c == ' ') {
      if (in_word) split.push_back(std::exchange(word, {}));
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) split.push_back(word);
  return split;
}

// Runs the kestrin-cli at `program` with `arguments` (quoted as for the shell).
inline CliRun RunProgram(const std::string& program, const TempFolder& scratch,
                         const std::string& arguments) {
  const std::string out = scratch / "stdout", err = scratch / "stderr";
  const int status = RunProgram(program, ShellWords(arguments), out, err);
  return {status, ConsoleText(ReadBytes(out)), ConsoleText(ReadBytes(err))};
}

// Runs the kestrin-cli of the build tree with `arguments`.
inline CliRun RunCli(const TempFolder& scratch, const std::string& arguments) {
  return RunProgram(KESTRIN_CLI, scratch, arguments);
}

#define SKIP_WITHOUT_PYTHON() \
  if (!::kestrin::testing::kPythonAtHand) GTEST_SKIP() << "Python reads the JSON; Wine has none"

// `json` parsed by Python's json module and flattened: "0.status" -> "\"ready\"",
// "0.removed_by_pass.name pass" -> "0". Empty when it is not one JSON object
// per line.
inline std::map<std::string, std::string> ParseJsonLines(const TempFolder& scratch,
                                                         const std::string& json) {
  WriteBytes(scratch / "json", json);
  std::map<std::string, std::string> values;
  if (RunProgram(KESTRIN_PYTHON3, {KESTRIN_JSON_FLATTENER, scratch / "json"}, scratch / "flat",
                 scratch / "flat-errors") != 0) {
    return values;
  }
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
