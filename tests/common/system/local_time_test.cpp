#include "common/system/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kestrin {
namespace {

// Sets the process's time zone for the length of a test.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    Set(zone);
  }
  ~TimeZone() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  static void Set(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone != nullptr ? zone : "");
    _tzset();
#else
    if (zone != nullptr) {
      setenv("TZ", zone, 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
#endif
  }
  std::optional<std::string> old_;
};

// One instant, 2024-03-07 12:00:00 UTC, and the last second of 2023 in UTC,
// which is already the next year east of it and still the same west of it.
TEST(local_time, text_gives_the_local_clock_and_its_offset_from_utc) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX time zone rules";
#endif
  struct Case {
    const char* zone;
    std::time_t when;
    const char* text;
  } const cases[] = {
      {"UTC0", 1709812800, "2024-03-07 12:00:00 UTC+00:00"},
      {"CET-1", 1709812800, "2024-03-07 13:00:00 UTC+01:00"},
      {"EST5", 1709812800, "2024-03-07 07:00:00 UTC-05:00"},
      {"IST-5:30", 1709812800, "2024-03-07 17:30:00 UTC+05:30"},
      {"CET-1", 1704067199, "2024-01-01 00:59:59 UTC+01:00"},
      {"EST5", 1704067199, "2023-12-31 18:59:59 UTC-05:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const TimeZone zone(c.zone);
    EXPECT_EQ(LocalTimeText(c.when), c.text);
  }
}

}  // namespace
}  // namespace kestrin
