/*
 * Checks CellText, which turns the bytes of a results field into UTF-8 that a workbook cell can
 * hold. Valid UTF-8 is kept, other bytes are read as Windows-1252, characters a workbook cannot
 * hold are replaced, look-alikes of its _xHHHH_ escapes are escaped, and long texts are cut. The
 * table covers the conversions and the two tests after it cover the cut.
 */
#include "results/cell_text.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

struct CellTextCase {
  const char* what;
  // A std::string, not a const char*, so that a case can hold a NUL; such a case needs the s
  // suffix, or the literal would end at the NUL.
  std::string bytes;
  std::string text;
};

void PrintTo(const CellTextCase& c, std::ostream* out) { *out << c.what; }

class CellTextTest : public ::testing::TestWithParam<CellTextCase> {};

TEST_P(CellTextTest, gives_utf8_a_workbook_can_hold) {
  const CellTextCase& c = GetParam();
  EXPECT_EQ(CellText(c.bytes), c.text);
}

using namespace std::string_literals;

// A broken sequence is not dropped but read byte by byte: the lone \xC3 after "ab" becomes U+00C3.
// Expected texts are split after \xBD where "b" follows, since a hex escape would take the "b" as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    cell_text, CellTextTest,
    ::testing::Values(
        CellTextCase{"ascii", "ACME & SONS <1>", "ACME & SONS <1>"},
        CellTextCase{"utf-8 kept", "CAF\xC3\x89 \xE2\x82\xAC \xF0\x9F\x98\x80",
                     "CAF\xC3\x89 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        CellTextCase{"cp1252 letters", "CAF\xC9 O\x92NEIL", "CAF\xC3\x89 O\xE2\x80\x99NEIL"},
        CellTextCase{"cp1252 euro and quotes", "\x80 \x93q\x94",
                     "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        CellTextCase{"bytes cp1252 leaves undefined", "a\x81\x8D\x8F\x90\x9D",
                     "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        CellTextCase{"truncated utf-8 at the end", "ab\xC3", "ab\xC3\x83"},
        CellTextCase{"overlong utf-8 is not utf-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        CellTextCase{"utf-16 surrogate is not utf-8", "\xED\xA0\x80",
                     "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        CellTextCase{"NUL replaced", "a\0b"s,
                     "a\xEF\xBF\xBD"
                     "b"},
        CellTextCase{"U+FFFF replaced", "a\xEF\xBF\xBF", "a\xEF\xBF\xBD"},
        // Control characters pass: the library spells them _xHHHH_ itself.
        CellTextCase{"control characters", "a\x01\x1F\tb", "a\x01\x1F\tb"},
        CellTextCase{"escape look-alike escaped", "A_x0041_B", "A_x005F_x0041_B"},
        CellTextCase{"escape look-alike at the end", "_x00fF_", "_x005F_x00fF_"},
        CellTextCase{"not an escape", "_x004_ _x00G1_ _X0041_", "_x004_ _x00G1_ _X0041_"},
        // The library writes \x1F as "_x001F_", whose "_" would close "_x004F".
        CellTextCase{"look-alike closed by an escaped control character", "_x004F\x1F",
                     "_x005F_x004F\x1F"},
        CellTextCase{"tab and line feed are written as they are", "_x004F\t _x004F\n",
                     "_x004F\t _x004F\n"}));

TEST(cell_text, long_text_is_cut_to_the_cell_limit) {
  EXPECT_EQ(CellText(std::string(40000, 'N')), std::string(kMaxCellText, 'N'));
  EXPECT_EQ(CellText(std::string(kMaxCellText, 'N')).size(), kMaxCellText);
  // Three-byte characters count one unit each.
  std::string euros;
  // 33000 characters exceed the limit in characters, so the result shows that the cut counts
  // characters and not the 99000 bytes.
  for (int i = 0; i < 33000; ++i) euros += "\xE2\x82\xAC";
  EXPECT_EQ(CellText(euros).size(), kMaxCellText * 3);
}

TEST(cell_text, cut_never_splits_a_character) {
  // A four-byte character counts two units and does not fit in the last one.
  const std::string text = std::string(kMaxCellText - 1, 'N') + "\xF0\x9F\x98\x80" + "TAIL";
  // One unit is left and the character needs two, so it is dropped whole, and the "TAIL" behind it
  // does not move up to fill the gap.
  EXPECT_EQ(CellText(text), std::string(kMaxCellText - 1, 'N'));
  // Three units are left. Cutting through the look-alike would leave "_x0", so the text ends
  // before it and the three units stay unused.
  const std::string escaped = std::string(kMaxCellText - 3, 'N') + "_x0041_";
  EXPECT_EQ(CellText(escaped), std::string(kMaxCellText - 3, 'N'));
}

}  // namespace
}  // namespace kestrin
