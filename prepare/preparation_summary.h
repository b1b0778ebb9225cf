#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "prepare/passes.h"

namespace kestrin {

// What a preparation run did, for the summaries the dialog and the command
// line show.
struct PreparationSummary {
  bool ready = false;  // both files written and "File is ready." said
  std::size_t rows_read = 0;
  // Rows each pass of kPasses removed, and rows it warned about but kept.
  std::array<std::size_t, kPassCount> removed_by_pass{};
  std::array<std::size_t, kPassCount> warned_by_pass{};
  std::size_t rows_written = 0;
  std::size_t rows_not_read = 0;
  std::string not_read_note;  // the report's line about rows not read, if any
  std::string report_path;
  std::string upload_path;
};

}  // namespace kestrin
