#include "sheets/xls/biff_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin::sheets {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

TEST(biff_text, utf16_surrogates_pair_up_and_a_lone_one_is_replaced) {
  std::string out;
  DecodeBiff8Characters(
      "\x01\xD8\x05\xDC"
      "A\x00"
      "\x01\xD8"
      "B\x00"s,
      true, out);
  EXPECT_EQ(out,
            "\xF0\x90\x90\x85"
            "A\xEF\xBF\xBD"
            "B");
}

TEST(biff_text, a_string_goes_on_in_the_next_piece_after_its_own_flags) {
  // Rich text with one run: flags and run count, then "ab" here, the rest in
  // UTF-16 after the next piece's flags, then the 4 bytes of the run "wxyz",
  // which go on in the third piece without flags.
  BiffPieces pieces(
      {"\x08\x01\x00"
       "ab"sv,
       "\x01\xE9\x00"
       "wx"sv,
       "yzn"sv});
  std::string out;
  ASSERT_TRUE(pieces.ReadString(3, true, out));
  EXPECT_EQ(out, "ab\xC3\xA9");
  std::uint8_t next = 0;
  ASSERT_TRUE(pieces.ReadU8(&next));
  EXPECT_EQ(next, 'n');
  EXPECT_TRUE(pieces.AtEnd());
}

TEST(biff_text, a_string_past_the_last_piece_fails) {
  BiffPieces pieces(
      {"\x00"
       "ab"sv});
  std::string out;
  EXPECT_FALSE(pieces.ReadString(5, false, out));
}

}  // namespace
}  // namespace kestrin::sheets
