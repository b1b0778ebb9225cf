#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "prepare/output_names.h"

namespace kestrin {

// The service takes at most this many rows in one upload file; more rows go
// into several files of this many each, in list order.
inline constexpr std::size_t kMaxUploadRows = 100'000;

// How many upload files `rows` rows take: one, also for no rows.
std::size_t UploadFileCount(std::size_t rows);

// The name of upload file `part` (from 1) of `parts`: "Ready for TIN
// Match.txt" when there is one, "Ready for TIN Match (2 of 3).txt" when there
// are several.
std::string UploadFileName(std::size_t part, std::size_t parts);

// Whether a file name is one an upload file of some run has: the single one,
// or "Ready for TIN Match (k of n).txt".
bool IsUploadFileName(std::string_view name);

}  // namespace kestrin
