/*
 * Turns code-page bytes into UTF-8. The constructor settles on either a multi-byte id, for which
 * Decode opens a decoder on each call, or a table of 128 strings that Decode indexes by byte minus
 * 0x80.
 */
#include "sheets/code_page.h"

#include <algorithm>
#include <optional>

#include "common/system/code_page.h"

namespace kestrin::sheets {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

CodePage::CodePage(std::uint16_t id) {
  static const std::uint16_t kMultiByte[] = {932, 936, 949, 950, 1361};
  std::optional<CodePageDecoder> decoder = CodePageDecoder::Open(id);
  if (!decoder) {
    id = 1252;
    decoder = CodePageDecoder::Open(id);
  }
  if (decoder &&
      std::find(std::begin(kMultiByte), std::end(kMultiByte), id) != std::end(kMultiByte)) {
    multi_byte_id_ = id;
    return;
  }
  // A single-byte code page: a table of its upper half, made once.
  high_.resize(128, std::string(kReplacement));
  // With not even 1252 to be had, the table keeps its replacement characters and Decode still
  // works for ASCII.
  if (!decoder) return;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    high_[b - 0x80] = decoder->Decode(std::string_view(&byte, 1));
  }
}

void CodePage::Decode(std::string_view bytes, std::string& out) const {
  if (multi_byte_id_ != 0) {
    if (const auto decoder = CodePageDecoder::Open(multi_byte_id_)) {
      // The string is decoded whole, since a character may span two bytes.
      out += decoder->Decode(bytes);
      return;
    }
  }
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += high_[b - 0x80];
    }
  }
}

}  // namespace kestrin::sheets
