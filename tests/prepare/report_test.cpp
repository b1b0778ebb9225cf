#include "prepare/report.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

// A CR or an LF anywhere in a part (the report looks at eight bytes at a
// time) shows as a space, so a line stays one line; other low bytes stay.
TEST(report, a_line_break_anywhere_in_a_part_is_shown_as_a_space) {
  for (std::size_t size = 1; size <= 40; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (const char line_break : {'\r', '\n'}) {
        std::string part(size, 'A');
        part[at] = line_break;
        if (at + 1 < size) part[at + 1] = '\t';
        Report report;
        report.Line("Name is ", part, ".");
        std::string expected = part;
        expected[at] = ' ';
        EXPECT_EQ(report.bytes(), "Name is " + expected + ".\r\n") << size << " " << at;
      }
    }
  }
}

}  // namespace
}  // namespace kestrin
