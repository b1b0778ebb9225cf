/*
 * Records each question first, so the number of questions so far picks the answer.
 */
#include "support/scripted_passwords.h"

namespace kestrin::testing {

std::variant<Password, Failure> ScriptedPasswords::Ask(const std::string& path, bool wrong_before) {
  questions.push_back({path, wrong_before});
  // With one answer, the first question gets it and the second this failure.
  if (questions.size() > answers_.size()) return Failure{std::string(kNoPasswordGiven)};
  return Password(answers_[questions.size() - 1]);
}

}  // namespace kestrin::testing
