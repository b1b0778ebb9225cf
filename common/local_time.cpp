/*
 * Hides the platforms' opposite argument orders for local-time conversion.
 */
#include "common/local_time.h"

namespace kestrin {

std::tm LocalTime(std::time_t when) {
  // Zeroed so no field is indeterminate if conversion fails.
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &when);
#else
  ::localtime_r(&when, &local);
#endif
  return local;
}

}  // namespace kestrin
