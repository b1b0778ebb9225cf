/*
 * Checks the exact bytes a progress line sends to a stream, captured in an unnamed temporary file,
 * and the grouping of digits in its counts.
 */
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kestrin {
namespace {

std::string Written(std::FILE* file) {
  // The stream stands at the end of what was written, so without going back the loop would read
  // nothing.
  std::rewind(file);
  std::string bytes;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    bytes.push_back(static_cast<char>(c));
  return bytes;
}

TEST(terminal_progress, rewrites_one_line_and_wipes_it_at_the_end) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    // The block destroys the object before the bytes are compared, so anything its destructor
    // wrote after Finish would show too.
    TerminalProgress progress("converting", "lines", file);
    progress.RowsDone(4096);
    progress.RowsDone(1234567);
    progress.Finish();
    progress.Finish();  // a second wipe writes nothing
  }
  EXPECT_EQ(Written(file),
            "\rconverting: 4,096 lines\x1b[K"
            "\rconverting: 1,234,567 lines\x1b[K"
            "\r\x1b[K");
  std::fclose(file);
}

TEST(terminal_progress, a_job_without_progress_leaves_no_trace) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  { TerminalProgress progress("preparing", "rows", file); }
  EXPECT_EQ(Written(file), "");
  std::fclose(file);
}

TEST(terminal_progress, groups_counts_by_thousands) {
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {65536, "65,536"}, {1000000, "1,000,000"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(GroupedCount(count), text) << count;
}

}  // namespace
}  // namespace kestrin
