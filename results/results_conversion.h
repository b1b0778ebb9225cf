#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/message_sink.h"
#include "results/result_codes.h"

namespace kestrin {

inline constexpr std::string_view kResultsWorkbookName = "Tin Match Results.xlsx";

// What the results browse control gives: the path as the user left it and the
// folder of its full form, without a trailing separator ("" for "/").
struct ConversionInput {
  std::string path;
  std::string folder;
};

struct ConversionOptions {
  // Where the workbook goes, without a trailing separator; beside the results
  // file when not set.
  std::optional<std::string> output_folder = std::nullopt;
  const FileSystem* file_system = &RealFileSystem();
  // Told the lines converted and the bytes read every kProgressEvery lines,
  // then that the workbook is being written; asked whether to stop.
  ProgressSink* progress = &NoProgress();
};

// What a conversion did, for the command line's summary: the lines counted
// by result code, as the workbook's summary sheet shows them.
struct ConversionSummary : ResultCounts {
  bool ready = false;  // the workbook written and "File is ready." said
  std::string workbook_path;
};

// The Convert button's job: turns the service's results file into
// "Tin Match Results.xlsx" in `input.folder` (or the output folder), one row
// per line, and ends with "File is ready.". A file that is not a results
// file (ScanResultsFile) is refused. Every outcome goes to `messages`; on any
// failure, or when the user stops it (kJobCancelled), no workbook is written
// and an earlier one stays as it was.
ConversionSummary RunConversion(const ConversionInput& input, MessageSink& messages,
                                const ConversionOptions& options = {});

}  // namespace kestrin
