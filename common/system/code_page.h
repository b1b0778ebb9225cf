#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Text in one of the code pages Excel names in its workbooks (1252, 1251, 932, 10000, ...),
// turned into UTF-8 by the system's own tables: iconv's on Linux, Windows' own there.
class CodePageDecoder {
 public:
  // The decoder of code page `id`; nothing when the system does not know it.
  static std::optional<CodePageDecoder> Open(std::uint16_t id);

  CodePageDecoder(CodePageDecoder&&) noexcept;
  CodePageDecoder& operator=(CodePageDecoder&&) noexcept;
  ~CodePageDecoder();

  // The UTF-8 of `bytes`; each byte that does not convert, alone or as the start of a
  // sequence, becomes U+FFFD.
  std::string Decode(std::string_view bytes) const;

 private:
  struct System;
  explicit CodePageDecoder(std::unique_ptr<System> system);
  std::unique_ptr<System> system_;
};

}  // namespace kestrin
