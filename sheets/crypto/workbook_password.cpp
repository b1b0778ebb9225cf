#include "sheets/crypto/workbook_password.h"

#include "common/secrets/password_prompt.h"
#include "common/text/text.h"
#include "common/text/utf8.h"

namespace kestrin::sheets {

std::optional<Failure> FindPassword(const std::string& path, const LoadOptions& options,
                                    bool try_default,
                                    const std::function<bool(const Password&)>& opens) {
  if (try_default && opens(Password(kExcelDefaultPassword))) return std::nullopt;
  PasswordPrompt& prompt = options.passwords != nullptr ? *options.passwords : NoPasswordPrompt();
  bool wrong_before = false;
  for (;;) {
    auto answer = prompt.Ask(path, wrong_before);
    if (auto* failure = std::get_if<Failure>(&answer)) return *failure;
    if (opens(std::get<Password>(answer))) return std::nullopt;
    wrong_before = true;
  }
}

SecretBytes Utf16Le(const Password& password) {
  const std::string_view text = password.text();
  // At most two UTF-16 units, four bytes, for each byte of UTF-8.
  SecretBytes out(4 * text.size());
  const auto put = [&](char32_t unit) {
    const unsigned char le[2] = {static_cast<unsigned char>(unit),
                                 static_cast<unsigned char>(unit >> 8)};
    out.Append(le, sizeof le);
  };
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    std::size_t length = DecodeUtf8(text, at, code);
    if (length == 0) {
      code = static_cast<unsigned char>(text[at]);
      length = 1;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      put(0xD800 + (code >> 10));
      put(0xDC00 + (code & 0x3FF));
    } else {
      put(code);
    }
    at += length;
  }
  return out;
}

std::optional<Failure> CheckKeyRounds(std::uint64_t rounds, const LoadOptions& options) {
  if (rounds <= options.max_key_rounds) return std::nullopt;
  return Failure{"the workbook asks for its password to be hashed " + GroupedCount(rounds) +
                 " times, more than the " + GroupedCount(options.max_key_rounds) +
                 " a workbook may (a damaged or hostile file?)"};
}

}  // namespace kestrin::sheets
