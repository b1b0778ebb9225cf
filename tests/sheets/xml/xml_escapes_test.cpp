/*
 * Runs DecodeXmlEscapes on one string after another and compares the result, byte for byte, with
 * the UTF-8 expected.
 */
#include "sheets/xml/xml_escapes.h"

#include <gtest/gtest.h>

namespace kestrin::sheets {
namespace {

struct EscapeCase {
  const char* written;
  const char* read;
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.written; }

class XmlEscapesTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(XmlEscapesTest, decode_to_utf8) {
  // A copy of its own, since the decoding rewrites the string in place.
  std::string text = GetParam().written;
  DecodeXmlEscapes(text);
  EXPECT_EQ(text, GetParam().read);
}

// The pair D801 DC05 is 0x10000 + (1 << 10) + 5 = U+10405, in UTF-8 F0 90 90 85. The expected
// bytes before "A" are a literal of their own because the compiler would otherwise take the letter
// as a further hex digit of \xBD.
INSTANTIATE_TEST_SUITE_P(
    xml_escapes, XmlEscapesTest,
    ::testing::Values(EscapeCase{"plain", "plain"}, EscapeCase{"a_x000D_b", "a\rb"},
                      EscapeCase{"_x0041__x00e9_", "A\xC3\xA9"},
                      EscapeCase{"_x20AC_", "\xE2\x82\xAC"},
                      // A surrogate pair is one 4-byte character, not two 3-byte halves.
                      EscapeCase{"_xD801__xDC05_", "\xF0\x90\x90\x85"},
                      EscapeCase{"x_xD83D__xDE00_y", "x\xF0\x9F\x98\x80y"},
                      // Surrogates alone stand for no character.
                      EscapeCase{"_xD801_", "\xEF\xBF\xBD"},
                      EscapeCase{"_xDC05__xD801_", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      EscapeCase{"_xD801_A",
                                 "\xEF\xBF\xBD"
                                 "A"},
                      // Not escapes: kept as written.
                      EscapeCase{"_x004_", "_x004_"}, EscapeCase{"_x00G1_", "_x00G1_"},
                      EscapeCase{"_X0041_", "_X0041_"}, EscapeCase{"_x0041", "_x0041"}));

}  // namespace
}  // namespace kestrin::sheets
