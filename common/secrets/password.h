#pragma once

#include <cstddef>
#include <string_view>

#include "common/secrets/secret_bytes.h"

namespace kestrin {

// The longest password taken, in UTF-8 bytes: Office allows 255 characters,
// which is at most 1,020 bytes.
inline constexpr std::size_t kMaxPasswordBytes = 1024;

// A password to open one workbook with, as UTF-8. It is kept in SecretBytes,
// never in a std::string, and is wiped when it goes; nothing may write it
// anywhere.
class Password {
 public:
  Password() : bytes_(kMaxPasswordBytes) {}
  // A password the program itself knows (Excel's default one) or a test gives.
  explicit Password(std::string_view text) : Password() { Append(text); }
  Password(Password&&) noexcept = default;
  Password& operator=(Password&&) noexcept = default;

  // Another password with the same text, for a second try on another file.
  Password Copy() const { return Password(text()); }

  std::string_view text() const { return bytes_.view(); }
  bool empty() const { return bytes_.empty(); }
  // False, and nothing appended, past kMaxPasswordBytes.
  bool Append(std::string_view more) { return bytes_.Append(more.data(), more.size()); }
  void Clear() { bytes_.Clear(); }

 private:
  SecretBytes bytes_;
};

}  // namespace kestrin
