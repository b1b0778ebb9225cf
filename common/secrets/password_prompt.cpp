/*
 * Supplies one shared prompt for the whole process that answers each request with a failure,
 * whatever the path.
 */
#include "common/secrets/password_prompt.h"

namespace kestrin {

PasswordPrompt& NoPasswordPrompt() {
  class Nobody final : public PasswordPrompt {
   public:
    std::variant<Password, Failure> Ask(const std::string&, bool) override {
      return Failure{"the workbook is encrypted (password protected)"};
    }
  };
  static Nobody nobody;
  return nobody;
}

}  // namespace kestrin
