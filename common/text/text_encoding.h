#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// How a text file's characters are stored. Text of one byte a character is
// UTF-8, or Windows-1252 where it is not valid UTF-8 (Utf8FromUtf8OrWindows1252);
// the others are the Unicode forms Windows programs also save ("Unicode Text"
// is UTF-16 little-endian).
enum class TextEncoding { kUtf8OrWindows1252, kUtf16Le, kUtf16Be, kUtf32Le, kUtf32Be };

struct DetectedEncoding {
  TextEncoding encoding = TextEncoding::kUtf8OrWindows1252;
  std::size_t mark_length = 0;  // the byte-order mark's, which is no character of the text
};

// What a text file's first bytes say about its encoding: a byte-order mark
// (UTF-8, UTF-16 or UTF-32, either byte order), or without one the zero bytes
// that text of mostly Latin letters has in UTF-16 or UTF-32.
DetectedEncoding DetectTextEncoding(std::string_view head);

// "UTF-16LE" and so on, for messages.
std::string_view EncodingName(TextEncoding encoding);

// Turns UTF-16 or UTF-32 bytes into UTF-8, piece by piece: a character cut
// between two pieces is kept for the next. A lone surrogate, a code point past
// U+10FFFF and an incomplete last character each read as U+FFFD.
class WideTextDecoder {
 public:
  explicit WideTextDecoder(TextEncoding encoding) : encoding_(encoding) {}

  // Appends the UTF-8 of the characters `piece` completes.
  void Decode(std::string_view piece, std::string& out);
  // Appends U+FFFD for a character the last piece left incomplete.
  void Finish(std::string& out);

 private:
  std::size_t UnitBytes() const;
  std::uint32_t Unit(const char* bytes) const;
  void DecodeUnits(std::string_view bytes, std::string& out);

  TextEncoding encoding_;
  std::string carried_;               // bytes of an incomplete unit
  std::uint32_t high_surrogate_ = 0;  // waiting for its low half
};

// The whole of `bytes` (without its byte-order mark) as UTF-8, whatever the
// encoding: wide text decoded, one-byte text by Utf8FromUtf8OrWindows1252.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace kestrin
