#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrin::sheets {

// Checks a zip file's local headers against its central directory, the way
// spreadsheet programs do: the central directory is trusted for fields that
// do not change the data (version needed, time, flags other than encryption,
// and the sizes and checksum of an entry whose real ones follow its data).
// The reason when they disagree on what does change it (method, name, sizes,
// checksum, where the data lies), or when the headers cannot be read.
std::optional<std::string> CheckLocalHeaders(std::string_view bytes);

}  // namespace kestrin::sheets
