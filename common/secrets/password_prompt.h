#pragma once

#include <string>
#include <variant>

#include "common/failure.h"
#include "common/secrets/password.h"

namespace kestrin {

// Asks for the password of a password-protected workbook: the desktop app in
// a dialog, kestrin-cli on its terminal or from a file. A job may ask again
// for the same file after a wrong answer, as often as the prompt answers.
class PasswordPrompt {
 public:
  virtual ~PasswordPrompt() = default;

  // The password to try on the workbook at `path`, or why there is none: the
  // user cancelled, no one can be asked, the tries are used up. The reason is
  // the job's error about the file, e.g. "no password was given".
  // `wrong_before` tells that the last answer for this file was wrong.
  virtual std::variant<Password, Failure> Ask(const std::string& path, bool wrong_before) = 0;
};

// Has no one to ask: what jobs get when nothing was given. A protected
// workbook is then refused as such.
PasswordPrompt& NoPasswordPrompt();

// What a prompt answers when its user cancelled.
inline constexpr std::string_view kNoPasswordGiven =
    "the workbook is password protected and no password was given";

}  // namespace kestrin
