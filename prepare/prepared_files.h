#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "prepare/passes.h"
#include "prepare/row_lists.h"
#include "prepare/text_list.h"
#include "prepare/today.h"

namespace kestrin {

// The bytes of both output files, built in memory.
struct PreparedFiles {
  std::string report;  // "Potential Errors.txt"
  std::string upload;  // "Ready for TIN Match.txt"
  // Rows each pass of kPasses removed, and rows it warned about but kept.
  std::array<std::size_t, kPassCount> removed_by_pass{};
  std::array<std::size_t, kPassCount> warned_by_pass{};
  std::size_t rows_written = 0;
  std::string not_read_note;  // the report's line about rows not read, if any
};

// Runs the passes of kPasses in order over the loaded rows, each pass's
// removals applied before the next, and composes the report and the upload
// file.
PreparedFiles PrepareFiles(RowLists rows, const TextListReading& reading,
                           std::string_view list_path, const CalendarDate& today);

}  // namespace kestrin
