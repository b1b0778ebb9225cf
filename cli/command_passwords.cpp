/*
 * Answers each request for a workbook's password from the password file when there is one, and
 * otherwise by prompting on the terminal.
 */
#include "cli/command_passwords.h"

#include "common/secrets/terminal_password.h"

namespace kestrin {

std::variant<Password, Failure> CommandPasswords::Ask(const std::string& path, bool wrong_before) {
  if (from_file_) {
    if (wrong_before) return Failure{"the password in \"" + file_ + "\" is wrong"};
    // A copy, because the same password must also answer for the next workbook.
    return from_file_->Copy();
  }
  // A first question for a workbook resets the count. Wrong answers then take it to 1 and 2, which
  // prompt again, and to 3, which is refused: three prompts in all.
  wrong_ = wrong_before ? wrong_ + 1 : 0;
  if (wrong_ >= kTries) {
    return Failure{"the password is wrong (" + std::to_string(kTries) + " tries)"};
  }
  const std::string prompt =
      std::string(wrong_before ? "The password is wrong; try again.\n" : "") + "Password for \"" +
      path + "\": ";
  Password password;
  switch (ReadPasswordFromTerminal(prompt, password)) {
    case TerminalRead::kRead:
      return password;
    case TerminalRead::kNoTerminal:
      return Failure{
          "the workbook is password protected and there is no terminal to ask for it on: give "
          "the password in a file with --password-file FILE"};
    case TerminalRead::kEnded:
      return Failure{std::string(kNoPasswordGiven)};
    case TerminalRead::kTooLong:
      return Failure{"the password typed is longer than " + std::to_string(kMaxPasswordBytes) +
                     " bytes, which no password is"};
    case TerminalRead::kFailed:
      break;
  }
  return Failure{"the password could not be read from the terminal"};
}

}  // namespace kestrin
