// Any bytes as text of unknown encoding: what the first bytes say it is, its
// characters as UTF-8 whole and piece by piece, and the kind of file a list's
// first bytes make it.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text/text_encoding.h"
#include "common/text/utf8.h"
#include "sheets/file_content.h"
#include "upload_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const DetectedEncoding detected = DetectTextEncoding(bytes);
  if (detected.mark_length > bytes.size()) fuzz::Violated("a mark longer than the text", "");
  const std::string_view text = bytes.substr(detected.mark_length);

  for (const TextEncoding encoding :
       {detected.encoding, TextEncoding::kUtf16Be, TextEncoding::kUtf32Le}) {
    const std::string whole = DecodeText(text, encoding);
    if (!IsValidUtf8(whole)) fuzz::Violated("decoded text not UTF-8", whole);
    if (encoding == TextEncoding::kUtf8OrWindows1252) continue;
    // Cut into pieces of every third byte's value: the same characters.
    WideTextDecoder decoder(encoding);
    std::string pieces;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = 1 + static_cast<std::uint8_t>(text[at]) % 7;
      decoder.Decode(text.substr(at, length), pieces);
      at += length;
    }
    decoder.Finish(pieces);
    if (pieces != whole) fuzz::Violated("pieces decode otherwise than the whole", pieces);
  }

  const sheets::FileContent content = sheets::IdentifyHead(bytes.substr(0, kHeadBytes));
  if (!IsValidUtf8(content.head)) fuzz::Violated("head not UTF-8", content.head);
  if (content.kind != sheets::ContentKind::kText && content.kind != sheets::ContentKind::kHtml &&
      content.kind != sheets::ContentKind::kSpreadsheetXml && !content.head.empty()) {
    fuzz::Violated("a head for a file that is no text", content.head);
  }
  return 0;
}
