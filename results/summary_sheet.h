#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/input/file_digest.h"
#include "common/prepared_list.h"
#include "results/list_join.h"
#include "results/result_codes.h"

struct lxw_workbook;
struct lxw_format;

namespace kestrin {

inline constexpr std::string_view kSummarySheetName = "Summary";

struct SummaryFormats {
  lxw_format* header;
  lxw_format* share;                      // a percentage
  lxw_format* count;                      // a whole number, left as the texts beside it
  std::array<lxw_format*, 9> code_fills;  // each code's fill, as on the results sheet
};

// A results file as it was read.
struct ResultsFileFacts {
  std::string path;
  FileDigest digest;
};

// What the summary sheet shows: the counts, and the facts a clerk keeps as
// evidence of the match, since the service deletes its results soon after.
struct SummaryContents {
  ResultCounts counts;
  std::vector<ResultsFileFacts> results_files;  // each part, in order
  std::time_t converted = 0;
  // Joined to a payee list: the list, and how it and the results account
  // for each other.
  const PreparedList* list = nullptr;
  JoinCounts join;
};

// Adds the "Summary" sheet after the sheets already in `workbook`: one row per
// result code (code, description, lines, share of all lines), the lines
// without a code, all lines, the match rate (codes 0, 6, 7 and 8 over all
// lines) and a column chart of the lines per code in the codes' colours, on
// an axis of whole lines; below them each results file's path, size,
// SHA-256 and modification time, when it was converted, by which Kestrin,
// and the list joined (path, SHA-256 and its counts). It prints on one page.
// Returns the library's error code (0 when all went well).
int AddSummarySheet(lxw_workbook* workbook, const SummaryFormats& formats,
                    const SummaryContents& contents);

// The step of a chart's axis of 0 to `most` lines: 1, 2 or 5 times a power
// of ten, so that it has at most ten steps and counts whole lines.
double WholeLinesStep(std::size_t most);

}  // namespace kestrin
