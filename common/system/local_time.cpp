#include "common/system/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace kestrin {
namespace {

std::tm UtcTime(std::time_t when) {
  std::tm utc{};
#ifdef _WIN32
  ::gmtime_s(&utc, &when);
#else
  ::gmtime_r(&when, &utc);
#endif
  return utc;
}

// Minutes the local clock is ahead of UTC at one instant, from the two
// breakdowns of it (Windows' std::tm has no tm_gmtoff). They lie at most a
// day apart, across a year's end too.
long OffsetMinutes(const std::tm& local, const std::tm& utc) {
  long days = local.tm_yday - utc.tm_yday;
  if (local.tm_year != utc.tm_year) days = local.tm_year > utc.tm_year ? 1 : -1;
  return (days * 24 + (local.tm_hour - utc.tm_hour)) * 60 + (local.tm_min - utc.tm_min);
}

}  // namespace

std::tm LocalTime(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &when);
#else
  ::localtime_r(&when, &local);
#endif
  return local;
}

std::string LocalTimeText(std::time_t when) {
  const std::tm local = LocalTime(when);
  const long offset = OffsetMinutes(local, UtcTime(when));
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, offset < 0 ? '-' : '+', std::labs(offset) / 60,
                std::labs(offset) % 60);
  return text;
}

}  // namespace kestrin
