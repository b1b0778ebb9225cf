#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/pending_file.h"
#include "prepare/passes.h"
#include "prepare/row_lists.h"
#include "prepare/text_list.h"
#include "prepare/today.h"

namespace kestrin {

// What the passes found, and the bytes of both output files when they are
// built in memory.
struct PreparedFiles {
  std::string report;              // "Potential Errors.txt"
  std::string upload;              // "Ready for TIN Match.txt"
  std::optional<Failure> failure;  // a write to the output files failed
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

// The same, writing the report and the upload file into pending files as
// they are composed instead of into memory.
PreparedFiles PrepareFiles(RowLists rows, const TextListReading& reading,
                           std::string_view list_path, const CalendarDate& today,
                           PendingFile& report_file, PendingFile& upload_file);

}  // namespace kestrin
