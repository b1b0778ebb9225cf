#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/file_system.h"
#include "results/result_codes.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kestrin {

inline constexpr std::string_view kResultsSheetName = "TIN Matching Results";

// The results workbook as libxlsxwriter builds it, row by row in its
// constant-memory mode: first the results sheet with the bold, frozen header
// row, an autofilter over its columns and widths that fit the texts, one
// row per results line; then the "Summary" sheet (see summary_sheet.h). The TIN
// and name columns are formatted as text ("@"), so that what a clerk types into
// them later stays text too: a TIN keeps its leading zeros. Failures name
// `reported_path`, the workbook's final name, not the temporary file the library writes.
class ResultsWorkbook final {
 public:
  // Starts a workbook that Close() writes to `file`. The library keeps its
  // own temporary files in `scratch_folder`, made through `fs` without a
  // name where the file system allows and otherwise unlinked as soon as
  // they are opened (results/xlsxwriter_scratch.h), so nothing is left
  // behind whatever happens. With `accounts`, the sheet has a fifth column,
  // "ACCOUNT".
  static std::variant<ResultsWorkbook, Failure> Create(const std::string& file,
                                                       const std::string& reported_path,
                                                       const std::string& scratch_folder,
                                                       bool accounts = false,
                                                       const FileSystem& fs = RealFileSystem());

  ResultsWorkbook(ResultsWorkbook&& other) noexcept;
  ResultsWorkbook& operator=(ResultsWorkbook&&) = delete;
  ResultsWorkbook(const ResultsWorkbook&) = delete;
  ResultsWorkbook& operator=(const ResultsWorkbook&) = delete;
  ~ResultsWorkbook();

  // Writes the next row: the type text in A when there is one, the TIN and
  // the name in B and C as text (an empty one as a blank cell formatted as
  // text), the description of `result_code` (0 to 8; any other value writes
  // nothing) in D, and a non-empty account number as text in E.
  std::optional<Failure> AddRow(std::string_view type_text, std::string_view tin,
                                std::string_view name, std::string_view account, int result_code);

  // Adds the summary sheet of `counts`, writes the workbook file and frees
  // the library's workbook.
  std::optional<Failure> Close(const ResultCounts& counts);

 private:
  struct Formats {
    lxw_format* header;
    lxw_format* red;
    lxw_format* green;
    lxw_format* yellow;
    lxw_format* share;
    lxw_format* text;
  };

  ResultsWorkbook(lxw_workbook* workbook, lxw_worksheet* sheet, Formats formats,
                  std::string reported_path, std::uint16_t columns, const FileSystem& fs);
  std::optional<Failure> WriteText(std::uint32_t row, std::uint16_t column, std::string_view text,
                                   lxw_format* format);
  static std::optional<Formats> MakeFormats(lxw_workbook* workbook);
  std::optional<Failure> WriteHeader();
  lxw_format* FormatOf(ResultFill fill) const;
  Failure LibraryFailure(int error) const;

  lxw_workbook* workbook_;
  lxw_worksheet* sheet_;
  Formats formats_;
  std::string reported_path_;
  std::uint16_t columns_;  // 4, or 5 with the account number
  std::uint32_t next_row_ = 1;
  const FileSystem* fs_;  // makes the library's temporary files
};

}  // namespace kestrin
