#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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
  std::size_t rows_read = 0;
  // Rows each pass of kPasses removed, and rows it warned about but kept.
  std::array<std::size_t, kPassCount> removed_by_pass{};
  std::array<std::size_t, kPassCount> warned_by_pass{};
  std::size_t rows_written = 0;
  std::string report_path;
  std::vector<UploadFile> uploads;  // in list order
};

// The lines that say what a run did, beneath "File is ready.": what the list
// was read as when its name said otherwise ("Read as: an .xlsx workbook named
// payees.xls"), rows read, removed by each pass, kept with warnings and
// written, the report and every upload file ("Upload file: /lists/Ready for
// TIN Match.txt"), one line each without a line end.
std::vector<std::string> SummaryLines(const PreparationSummary& summary);

}  // namespace kestrin
