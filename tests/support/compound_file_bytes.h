#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrin::testing {

// A compound (OLE2) file holding these top-level streams (name, content), as
// Office lays one out: streams under 4096 bytes in the mini stream, the rest
// in whole sectors of `sector_size` (512 or 4096) bytes, the last stream's
// data at the very end of the file.
std::string CompoundFileBytes(const std::vector<std::pair<std::string, std::string>>& streams,
                              std::uint32_t sector_size = 512);

}  // namespace kestrin::testing
