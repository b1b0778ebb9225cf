#pragma once

#include <string>
#include <variant>

#include "common/failure.h"
#include "common/secrets/password.h"

namespace kestrin {

// The first line of the file at `path` without its line end (LF or CR LF), as
// a password; or why it cannot be one, naming the file: it cannot be read,
// its first line is empty or longer than kMaxPasswordBytes. A pipe does too
// (`--password-file <(pass show payroll)`); only the first line is read.
std::variant<Password, Failure> ReadPasswordFile(const std::string& path);

}  // namespace kestrin
