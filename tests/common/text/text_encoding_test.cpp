/*
 * Checks how the encoding of a text is told from its first bytes and how UTF-16 and UTF-32 are
 * turned into UTF-8. Encode makes well-formed wide input for both; the broken input is spelled out
 * byte by byte. DecodeText converts a whole text at once, while WideTextDecoder takes it in
 * pieces, carries an unfinished character from one Decode to the next and is closed with Finish.
 * Whatever shows no sign of a wide form is reported as kUtf8OrWindows1252.
 */
#include "common/text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

// `text` (ASCII and Latin-1 letters given as UTF-8) in a wide encoding.
std::string Encode(std::u32string_view text, TextEncoding encoding) {
  std::string out;
  // Appends the low bytes of a unit in the order asked for. For 0x20AC in two bytes, big-endian
  // shifts by 8 and then 0 and gives 20 AC; little-endian gives AC 20.
  const auto put = [&](std::uint32_t unit, int bytes, bool big_endian) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = 8 * (big_endian ? bytes - 1 - i : i);
      out += static_cast<char>((unit >> shift) & 0xFF);
    }
  };
  for (const char32_t c : text) {
    switch (encoding) {
      case TextEncoding::kUtf32Le:
      case TextEncoding::kUtf32Be:
        put(c, 4, encoding == TextEncoding::kUtf32Be);
        break;
      // This branch takes both UTF-16 orders. It would also write kUtf8OrWindows1252 as UTF-16LE,
      // so callers pass wide encodings only.
      default: {
        const bool big_endian = encoding == TextEncoding::kUtf16Be;
        if (c >= 0x10000) {
          // Characters past U+FFFF need a surrogate pair. For U+1F600 the rest is 0xF600: its
          // upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
          put(0xD800 + ((c - 0x10000) >> 10), 2, big_endian);
          put(0xDC00 + ((c - 0x10000) & 0x3FF), 2, big_endian);
        } else {
          put(c, 2, big_endian);
        }
      }
    }
  }
  return out;
}

struct DetectCase {
  const char* what;
  std::string head;
  TextEncoding encoding;
  // The bytes the byte order mark takes up before the text, 0 when there is none.
  std::size_t mark_length;
};

void PrintTo(const DetectCase& c, std::ostream* out) { *out << c.what; }

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, tells_the_encoding_and_its_mark) {
  const DetectedEncoding detected = DetectTextEncoding(GetParam().head);
  EXPECT_EQ(detected.encoding, GetParam().encoding);
  EXPECT_EQ(detected.mark_length, GetParam().mark_length);
}

const std::u32string kLine = U"TIN\tName\r\n123456789\tZo\u00EB Caf\u00E9\r\n";

// The UTF-32LE mark begins with the UTF-16LE one, FF FE, so the longer has to be tried first.
// Without a mark the places of the zero bytes tell: "T" is 54 00 in UTF-16LE, 00 54 in UTF-16BE
// and 54 00 00 00 in UTF-32LE. Cyrillic letters such as 18 04 have no zero byte and so pass for
// 8-bit text. Strings holding NUL bytes are given their length, as a plain literal would end at
// the first.
INSTANTIATE_TEST_SUITE_P(
    text_encoding, DetectTest,
    ::testing::Values(
        DetectCase{"UTF-16LE with a mark (Excel's Unicode Text)",
                   "\xFF\xFE" + Encode(kLine, TextEncoding::kUtf16Le), TextEncoding::kUtf16Le, 2},
        DetectCase{"UTF-16BE with a mark", "\xFE\xFF" + Encode(kLine, TextEncoding::kUtf16Be),
                   TextEncoding::kUtf16Be, 2},
        DetectCase{"UTF-32LE with a mark",
                   std::string("\xFF\xFE\0\0", 4) + Encode(kLine, TextEncoding::kUtf32Le),
                   TextEncoding::kUtf32Le, 4},
        DetectCase{"UTF-32BE with a mark",
                   std::string("\0\0\xFE\xFF", 4) + Encode(kLine, TextEncoding::kUtf32Be),
                   TextEncoding::kUtf32Be, 4},
        DetectCase{"UTF-8 with a mark", "\xEF\xBB\xBFTIN,Name\n", TextEncoding::kUtf8OrWindows1252,
                   3},
        DetectCase{"UTF-16LE without a mark", Encode(kLine, TextEncoding::kUtf16Le),
                   TextEncoding::kUtf16Le, 0},
        DetectCase{"UTF-16BE without a mark", Encode(kLine, TextEncoding::kUtf16Be),
                   TextEncoding::kUtf16Be, 0},
        DetectCase{"UTF-32LE without a mark", Encode(kLine, TextEncoding::kUtf32Le),
                   TextEncoding::kUtf32Le, 0},
        DetectCase{"UTF-32BE without a mark", Encode(kLine, TextEncoding::kUtf32Be),
                   TextEncoding::kUtf32Be, 0},
        DetectCase{"UTF-16LE cut after an odd byte",
                   Encode(U"1;123456789;ACME;", TextEncoding::kUtf16Le) + "\x0A",
                   TextEncoding::kUtf16Le, 0},
        DetectCase{"plain text", "1;123456789;ACME;\n", TextEncoding::kUtf8OrWindows1252, 0},
        DetectCase{"Windows-1252 text", "1;123456789;MU\xD1OZ;\n", TextEncoding::kUtf8OrWindows1252,
                   0},
        DetectCase{"a few NUL bytes in 8-bit text", std::string("1;12345\0\0", 9) + "789;ACME;\n",
                   TextEncoding::kUtf8OrWindows1252, 0},
        DetectCase{"UTF-16 of letters outside Latin-1 shows no zero bytes",
                   Encode(U"\u0418\u0432\u0430\u043D", TextEncoding::kUtf16Le),
                   TextEncoding::kUtf8OrWindows1252, 0},
        DetectCase{"empty", "", TextEncoding::kUtf8OrWindows1252, 0}));

TEST(text_encoding, decodes_every_wide_form_alike) {
  // The characters take one, two, three and four bytes in UTF-8, and U+1F600 is a surrogate pair
  // in UTF-16. The line end has to come through as "\r\n", unchanged.
  const std::u32string text = U"Zo\u00EB \u20AC \U0001F600 \u0418\r\n";
  const std::string utf8 = "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80 \xD0\x98\r\n";
  for (const TextEncoding encoding : {TextEncoding::kUtf16Le, TextEncoding::kUtf16Be,
                                      TextEncoding::kUtf32Le, TextEncoding::kUtf32Be}) {
    EXPECT_EQ(DecodeText(Encode(text, encoding), encoding), utf8) << EncodingName(encoding);
  }
}

TEST(text_encoding, a_character_cut_between_pieces_is_joined) {
  const std::string bytes = Encode(U"a\U0001F600b\u00E9", TextEncoding::kUtf16Le);
  // The ten bytes are cut at every place, both ends included, where one piece is empty. Cut 3
  // splits the high surrogate itself and cut 4 parts it from its low one.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    WideTextDecoder decoder(TextEncoding::kUtf16Le);
    std::string out;
    decoder.Decode(std::string_view(bytes).substr(0, cut), out);
    decoder.Decode(std::string_view(bytes).substr(cut), out);
    decoder.Finish(out);
    EXPECT_EQ(out,
              "a\xF0\x9F\x98\x80"
              "b\xC3\xA9")
        << cut;
  }
}

TEST(text_encoding, broken_characters_read_as_replacement_characters) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A lone high surrogate, a lone low one, and an odd last byte.
  EXPECT_EQ(DecodeText(std::string("\x00\xD8"
                                   "a\x00"
                                   "\x00\xDC"
                                   "b\x00"
                                   "c",
                                   9),
                       TextEncoding::kUtf16Le),
            replacement + "a" + replacement + "b" + replacement);
  // A code point past U+10FFFF, and a surrogate, in UTF-32.
  EXPECT_EQ(DecodeText(std::string("\x00\x00\x11\x00"
                                   "\x00\xD8\x00\x00",
                                   8),
                       TextEncoding::kUtf32Le),
            replacement + replacement);
}

}  // namespace
}  // namespace kestrin
