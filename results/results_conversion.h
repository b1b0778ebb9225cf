#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/message_sink.h"

namespace kestrin {

inline constexpr std::string_view kResultsWorkbookName = "Tin Match Results.xlsx";

// What the results browse control gives: the path as the user left it and the
// folder of its full form, without a trailing separator ("" for "/").
struct ConversionInput {
  std::string path;
  std::string folder;
};

struct ConversionOptions {
  const FileSystem* file_system = &RealFileSystem();
  // Told the lines converted every kProgressEvery lines.
  ProgressSink* progress = &NoProgress();
};

// What a conversion did, for the command line's summary.
struct ConversionSummary {
  bool ready = false;  // the workbook written and "File is ready." said
  std::size_t lines = 0;
  std::array<std::size_t, 9> lines_by_code{};
  std::size_t lines_without_code = 0;
  std::string workbook_path;
};

// The Convert button's job: turns the service's results file into
// "Tin Match Results.xlsx" in `input.folder`, one row per line, and ends with
// "File is ready.". Every outcome goes to `messages`; on any failure no
// workbook is written and an earlier one stays as it was.
ConversionSummary RunConversion(const ConversionInput& input, MessageSink& messages,
                                const ConversionOptions& options = {});

}  // namespace kestrin
