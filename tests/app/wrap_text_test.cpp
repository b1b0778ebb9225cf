/*
 * Runs WrapText over a table of texts and widths and compares each whole result.
 */
#include "app/wrap_text.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase {
  const char* name;
  const char* text;
  std::size_t width;
  const char* wrapped;
};

TEST(wrap_text, breaks_at_spaces_then_after_slashes_then_anywhere) {
  // In the path case "/srv/lists/" takes 11 of 12 characters; adding "2024/" would make 16, and
  // "2024/payees.txt" 15, so each part gets its own line.
  const WrapCase cases[] = {
      {"fits", "File is ready.", 20, "File is ready."},
      {"at the last space that fits", "cannot read the payee list", 12,
       "cannot read\nthe payee\nlist"},
      {"a path after a slash", "/srv/lists/2024/payees.txt", 12, "/srv/lists/\n2024/\npayees.txt"},
      {"a word longer than the width", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"line breaks stay", "one\ntwo three", 5, "one\ntwo\nthree"},
      {"no width: unchanged", "a b c", 0, "a b c"},
  };
  for (const WrapCase& c : cases)
    EXPECT_EQ(WrapText(c.text, c.width).utf8_string(), c.wrapped) << c.name;
}

}  // namespace
