#pragma once

// What the workbook targets answer for a password-protected workbook: the
// password of their encrypted seeds ("kestrin"), once a file, as kestrin-cli
// answers from --password-file. A mutated verifier is then a wrong password,
// while mutated data past it is decrypted and read.

#include <string>
#include <variant>

#include "common/secrets/password_prompt.h"

namespace kestrin::fuzz {

class SeedPassword : public PasswordPrompt {
 public:
  std::variant<Password, Failure> Ask(const std::string&, bool wrong_before) override {
    if (wrong_before) return Failure{"the password is wrong"};
    return Password("kestrin");
  }
};

// Key derivations the targets allow: the seeds spin 1,000 times, and fewer
// rounds than a real run allows keep each input fast; the bound is what is
// under test.
inline constexpr std::uint64_t kFuzzKeyRounds = 20000;

}  // namespace kestrin::fuzz
