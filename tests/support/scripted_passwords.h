#pragma once

#include <string>
#include <variant>
#include <vector>

#include "common/secrets/password_prompt.h"

namespace kestrin::testing {

// Answers each question for a password with the next of `answers`; once they
// are used up, as a user who cancels. Keeps every question asked.
class ScriptedPasswords : public PasswordPrompt {
 public:
  explicit ScriptedPasswords(std::vector<std::string> answers = {})
      : answers_(std::move(answers)) {}

  std::variant<Password, Failure> Ask(const std::string& path, bool wrong_before) override;

  struct Question {
    std::string path;
    bool wrong_before;
  };
  std::vector<Question> questions;

 private:
  std::vector<std::string> answers_;
};

}  // namespace kestrin::testing
