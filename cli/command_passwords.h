#pragma once

#include <optional>
#include <string>
#include <variant>

#include "common/secrets/password_prompt.h"

namespace kestrin {

// How kestrin-cli answers for a password-protected workbook: with the first
// line of --password-file, or by asking on its terminal without echo, a few
// times when the password is wrong. A script without a terminal must give a
// file; no password is ever taken from the command line.
class CommandPasswords : public PasswordPrompt {
 public:
  // Tries a wrong password on the terminal may have before the workbook is
  // refused.
  static constexpr int kTries = 3;

  // Asks on the terminal.
  CommandPasswords() = default;
  // Answers with the password read from `file`, once a workbook.
  CommandPasswords(Password from_file, std::string file)
      : from_file_(std::move(from_file)), file_(std::move(file)) {}

  std::variant<Password, Failure> Ask(const std::string& path, bool wrong_before) override;

 private:
  std::optional<Password> from_file_;
  std::string file_;
  int wrong_ = 0;
};

}  // namespace kestrin
