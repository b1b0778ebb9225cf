#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "common/prepared_list.h"
#include "common/system/file_system.h"
#include "results/conversion_summary.h"

namespace kestrin {

inline constexpr std::string_view kResultsWorkbookName = "Tin Match Results.xlsx";

// What the results browse control gives: the path as the user left it and the
// folder of its full form, without a trailing separator ("" for "/"). A list
// of more than 100,000 rows went to the service in several upload files, and
// comes back as several results files: the parts after the first, full
// paths, whose lines follow the first's in the one workbook.
struct ConversionInput {
  std::string path;
  std::string folder;
  std::vector<std::string> more_parts = {};
};

struct ConversionOptions {
  // Where the workbook goes, without a trailing separator; beside the results
  // file when not set.
  std::optional<std::string> output_folder = std::nullopt;
  const FileSystem* file_system = &RealFileSystem();
  // Told the lines converted and the bytes read every kProgressEvery lines,
  // then that the workbook is being written; asked whether to stop.
  ProgressSink* progress = &NoProgress();
  // The payee list the results answer, prepared in memory
  // (prepare/row_outcomes.h): each line is joined to its row, and the rows
  // that were not sent or not answered are listed for follow-up.
  const PreparedList* list = nullptr;
};

// The Convert button's job: turns the service's results file (and its
// further parts) into "Tin Match Results.xlsx" in `input.folder` (or the
// output folder), one row per line, and ends with "File is ready.". A file
// that is not a results file (ScanResultsFile) is refused. Every outcome goes
// to `messages`; on any failure, or when the user stops it (kJobCancelled),
// no workbook is written and an earlier one stays as it was. The workbook is
// open to nobody that a results file or the list is closed to.
ConversionSummary RunConversion(const ConversionInput& input, MessageSink& messages,
                                const ConversionOptions& options = {});

}  // namespace kestrin
