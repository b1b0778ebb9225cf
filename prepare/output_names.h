#pragma once

#include <string_view>

namespace kestrin {

// The files a preparation run writes, as the service's instructions and the
// clerks' know them.
inline constexpr std::string_view kReportFileName = "Potential Errors.txt";
inline constexpr std::string_view kUploadFileName = "Ready for TIN Match.txt";

}  // namespace kestrin
