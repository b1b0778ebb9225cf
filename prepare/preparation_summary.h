#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "prepare/list_columns.h"
#include "prepare/passes.h"

namespace kestrin {

struct UploadFile {
  std::string path;  // a file name alone where nothing was written
  std::size_t rows = 0;
};

// What a preparation run did, for the summaries the dialog and the command
// line show.
struct PreparationSummary {
  bool ready = false;  // every file written and "File is ready." said
  // What the list turned out to be when its name said otherwise, e.g. "an
  // .xlsx workbook named payees.xls"; empty when the name told the truth.
  std::string read_as;
  bool text_list = false;  // read as "TYPE;TIN;NAME;" lines, not as a sheet's columns
  // The columns a table's rows were read from; none for a text list.
  std::optional<ListColumns> columns = std::nullopt;
  std::size_t rows_read = 0;
  std::size_t blank_rows_skipped = 0;  // blank lines of a text list, blank rows of a sheet
  // Rows read whose TIN holds a letter and whose name is nine digits: the
  // two columns (or fields) swapped, when they are most rows.
  std::size_t swapped_rows = 0;
  // Rows each pass of kPasses removed, and rows it warned about but kept.
  std::array<std::size_t, kPassCount> removed_by_pass{};
  std::array<std::size_t, kPassCount> warned_by_pass{};
  std::size_t rows_written = 0;
  std::string report_path;
  std::vector<UploadFile> uploads;  // in list order
  // The list whose outputs this run's replaced, when the folder's earlier
  // report was written for another list; "" otherwise.
  std::string replaced_list;
};

// The lines that say what a run did, beneath "File is ready.": what the list
// was read as when its name said otherwise ("Read as: an .xlsx workbook named
// payees.xls"), rows read, blank rows skipped ("Blank rows skipped: 1,000",
// when there were any), removed by each pass, kept with warnings and written,
// the report and every upload file ("Upload file: /lists/Ready for TIN
// Match.txt"), and the list whose outputs were replaced ("Replaced the
// outputs of: /lists/other.txt"), one line each without a line end.
std::vector<std::string> SummaryLines(const PreparationSummary& summary);

// What a run whose passes left no row says instead of "File is ready.",
// having written nothing: that no row of `list_path` can be uploaded, the
// rows each pass removed, and whether the TIN and name columns look
// swapped (see PreparationSummary::swapped_rows).
Failure NothingToUpload(const PreparationSummary& summary, std::string_view list_path);

// Whether a row's TIN holds a letter and its name, without hyphens and
// spaces, is nine digits: what a row of swapped columns gives.
bool LooksSwapped(std::string_view tin, std::string_view name);

}  // namespace kestrin
