/*
 * Decodes short byte strings through CodePage by number and compares the UTF-8 that comes out.
 */
#include "sheets/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin::sheets {
namespace {

struct CodePageCase {
  std::uint16_t id;
  std::string bytes;
  std::string utf8;
};

class CodePageTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, turns_bytes_into_utf8) {
  std::string out;
  CodePage(GetParam().id).Decode(GetParam().bytes, out);
  EXPECT_EQ(out, GetParam().utf8);
}

// In the 932 case each pair of bytes makes one character, so decoding cannot go byte by byte. The
// undefined byte 0xAA in 1253 becomes EF BF BD, U+FFFD in UTF-8, and the letter before it is kept.
INSTANTIATE_TEST_SUITE_P(
    code_page, CodePageTest,
    ::testing::Values(CodePageCase{1252, "Caf\xE9 \x80 \x9C", "Caf\xC3\xA9 \xE2\x82\xAC \xC5\x93"},
                      CodePageCase{32769, "\xE9", "\xC3\xA9"},
                      CodePageCase{1251, "\xC8\xE2", "\xD0\x98\xD0\xB2"},
                      CodePageCase{10000, "\x8E", "\xC3\xA9"},  // Mac Roman
                      CodePageCase{932, "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"},
                      CodePageCase{4242, "\xE9", "\xC3\xA9"},  // unknown: Windows-1252
                      // A byte the code page leaves undefined.
                      CodePageCase{1253, "a\xAA", "a\xEF\xBF\xBD"}));

}  // namespace
}  // namespace kestrin::sheets
