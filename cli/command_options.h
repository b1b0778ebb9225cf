#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrin {

// What the command line asked for, after the command's name.
struct CommandOptions {
  std::vector<std::string> files;
  std::optional<std::string> output_dir;  // the full form, without a trailing "/"
  bool json = false;                      // one JSON object per file on stdout
  bool quiet = false;                     // nothing on stdout
  // Where the password of password-protected workbooks is, for scripts; the
  // terminal is asked when not set.
  std::optional<std::string> password_file;
  // convert: the payee list the results answer; the files are then parts of
  // one upload's results, converted into one workbook joined to the list.
  std::optional<std::string> list;
};

}  // namespace kestrin
