// What the line at the foot of the dialog says while a job runs, and where
// its bar stands.
#include "app/job_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(job_progress, says_the_share_read_then_what_is_written_counting_rows_or_lines) {
  struct Case {
    const char* doing;
    const char* unit;
    JobState state;
    const char* text;
    int permille;
  } const cases[] = {
      {"Preparing", "rows", {}, "Preparing\u2026", -1},
      {"Preparing", "rows", {.rows = 4095}, "Preparing\u2026 4,095 rows", -1},
      {"Preparing",
       "rows",
       {.rows = 4095, .read = 73710, .total = 180000},
       "Preparing\u2026 40% read, 4,095 rows",
       409},
      {"Converting", "lines", {.read = 1, .total = 3}, "Converting\u2026 33% read", 333},
      {"Converting",
       "lines",
       {.rows = 999424, .read = 33888890, .total = 33888890},
       "Converting\u2026 100% read, 999,424 lines",
       1000},
      // A file that grew while read: never past the whole.
      {"Converting", "lines", {.read = 20, .total = 10}, "Converting\u2026 100% read", 1000},
      {"Converting",
       "lines",
       {.rows = 1000000, .read = 9, .total = 10, .writing = "the workbook"},
       "Writing the workbook\u2026 1,000,000 lines",
       -1},
      {"Preparing",
       "rows",
       {.writing = "the report and the upload files"},
       "Writing the report and the upload files\u2026",
       -1},
      {"Converting",
       "lines",
       {.rows = 5, .read = 1, .total = 2, .cancelling = true},
       "Cancelling\u2026",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DescribeJob(c.doing, c.unit, c.state).utf8_string(), c.text);
    EXPECT_EQ(ReadPermille(c.state), c.permille);
  }
}

// The share of a file of many gigabytes is computed without overflow.
TEST(job_progress, the_share_of_a_huge_file_does_not_overflow) {
  const std::uint64_t total = std::uint64_t{1} << 62;
  EXPECT_EQ(ReadPermille({.read = total / 2, .total = total}), 500);
  EXPECT_EQ(ReadPermille({.read = total / 4 * 3, .total = total}), 750);
}

// The sink keeps what the job said, and its stop request, for the window.
TEST(job_sink, keeps_the_progress_the_job_reports_and_the_stop_request) {
  JobSink sink;
  EXPECT_FALSE(sink.CancelRequested());
  sink.RowsDone(12);
  sink.InputRead(5, 50);
  JobState state = sink.State();
  EXPECT_EQ(state.rows, 12u);
  EXPECT_EQ(state.read, 5u);
  EXPECT_EQ(state.total, 50u);
  EXPECT_TRUE(state.writing.empty());
  EXPECT_FALSE(state.cancelling);
  sink.Writing("the workbook");
  sink.RequestCancel();
  state = sink.State();
  EXPECT_EQ(state.writing, "the workbook");
  EXPECT_TRUE(state.cancelling);
  EXPECT_TRUE(sink.CancelRequested());
}

}  // namespace
