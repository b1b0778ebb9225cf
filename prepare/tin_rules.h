#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

enum class TinKind {
  kSsn,  // type 2: an SSN, ITIN or ATIN
  kEin,  // type 1
};

// Why the nine-digit `tin` cannot have been issued as a number of `kind`, one
// reason per rule it breaks ("the area 666 is never issued"); empty when it
// may have been.
std::vector<std::string> NeverIssuedReasons(TinKind kind, std::string_view tin);

}  // namespace kestrin
