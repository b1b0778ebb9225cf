/*
 * Gives callers the version text the build defines as KESTRIN_VERSION.
 */
#include "common/version.h"

namespace kestrin {

std::string_view KestrinVersion() { return KESTRIN_VERSION; }

}  // namespace kestrin
