#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/failure.h"
#include "common/system/file_system.h"
#include "results/follow_up_sheet.h"
#include "results/list_join.h"
#include "results/result_codes.h"
#include "results/summary_sheet.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kestrin {

inline constexpr std::string_view kResultsSheetName = "TIN Matching Results";

// What the results sheet has beside its four first columns: the account
// numbers in E when a line carries one (else E stays empty and hidden, so
// the later columns keep their letters), and, joined to a payee list, each
// line's row in it.
struct ResultsLayout {
  bool accounts = false;
  bool joined = false;
};

// One line of the results file, cut into what the results sheet shows.
struct ResultsRow {
  std::string_view type_text;
  std::string_view tin;
  std::string_view name;
  std::string_view account;
  int result_code = -1;
  // Joined to a list: the line of the row it answers (none when it
  // answers none) and that row's name as the list holds it.
  std::optional<std::uint32_t> list_line = std::nullopt;
  std::string_view name_in_list = {};
};

// The results workbook as libxlsxwriter builds it, row by row in its
// constant-memory mode: first the results sheet with the bold, frozen header
// row, an autofilter over its columns and widths that fit the texts, one
// row per results line (TYPE, TIN, NAME, BULK TIN RESULT, ACCOUNT, NEXT STEP,
// and joined to a list LIST LINE and NAME IN LIST); then the "Follow-up"
// sheet (follow_up_sheet.h) and the "Summary" sheet (summary_sheet.h). The
// TIN, name and account columns are formatted as text ("@"), so that what a
// clerk types into them later stays text too: a TIN keeps its leading zeros.
// The results and follow-up sheets print landscape, one page wide, their
// header on every page; the summary on one page. Failures name
// `reported_path`, the workbook's final name, not the temporary file the library writes.
class ResultsWorkbook final {
 public:
  // Starts a workbook that Close() writes to `file`. The library keeps its
  // own temporary files in `scratch_folder`, made through `fs` without a
  // name where the file system allows and otherwise unlinked as soon as
  // they are opened (results/xlsxwriter_scratch.h), so nothing is left
  // behind whatever happens.
  static std::variant<ResultsWorkbook, Failure> Create(const std::string& file,
                                                       const std::string& reported_path,
                                                       const std::string& scratch_folder,
                                                       ResultsLayout layout = {},
                                                       const FileSystem& fs = RealFileSystem());

  ResultsWorkbook(ResultsWorkbook&& other) noexcept;
  ResultsWorkbook& operator=(ResultsWorkbook&&) = delete;
  ResultsWorkbook(const ResultsWorkbook&) = delete;
  ResultsWorkbook& operator=(const ResultsWorkbook&) = delete;
  ~ResultsWorkbook();

  // Writes the next row: the type text in A when there is one, the TIN and
  // the name in B and C as text (an empty one as a blank cell formatted as
  // text), the description of the result code (0 to 8; any other value
  // writes nothing) in D, a non-empty account number as text in E, the
  // code's next step in F; joined, the list's line in G and its name in H.
  std::optional<Failure> AddRow(const ResultsRow& row);

  // The row the next AddRow writes, from 1 as a spreadsheet numbers rows
  // (the header is row 1).
  std::uint32_t next_row_number() const { return next_row_ + 1; }

  // Adds the follow-up sheet of `follow_up` (and of `join`'s list, when
  // joined) and the summary sheet of `summary`, writes the workbook file and
  // frees the library's workbook.
  std::optional<Failure> Close(const FollowUpLines& follow_up, const ListJoin* join,
                               const SummaryContents& summary);

 private:
  struct Formats {
    lxw_format* header;
    lxw_format* red;
    lxw_format* green;
    lxw_format* yellow;
    lxw_format* share;
    lxw_format* text;
    lxw_format* count;  // a whole number of lines
  };

  ResultsWorkbook(std::unique_ptr<std::vector<std::unique_ptr<char[]>>> scratch_buffers,
                  lxw_workbook* workbook, lxw_worksheet* sheet, Formats formats,
                  std::string reported_path, ResultsLayout layout, const FileSystem& fs);
  std::optional<Failure> WriteText(std::uint32_t row, std::uint16_t column, std::string_view text,
                                   lxw_format* format);
  // A text already made fit for a cell (CellText).
  std::optional<Failure> WriteCell(std::uint32_t row, std::uint16_t column, const std::string& cell,
                                   lxw_format* format);
  static std::optional<Formats> MakeFormats(lxw_workbook* workbook);
  std::optional<Failure> WriteHeader();
  std::uint16_t columns() const;
  lxw_format* FormatOf(ResultFill fill) const;
  Failure LibraryFailure(int error) const;

  // The buffers of the library's temporary files, which live as long as the
  // workbook (xlsxwriter_scratch.h); held by pointer, so that a workbook
  // moved keeps them where the files point.
  std::unique_ptr<std::vector<std::unique_ptr<char[]>>> scratch_buffers_;
  lxw_workbook* workbook_;
  lxw_worksheet* sheet_;
  Formats formats_;
  std::string reported_path_;
  ResultsLayout layout_;
  std::uint32_t next_row_ = 1;
  const FileSystem* fs_;  // makes the library's temporary files
  // Each code's texts, made fit for a cell once: every line writes two.
  struct CodeCells {
    std::string description;
    std::string next_step;
  };
  std::array<CodeCells, 9> code_cells_;
  std::string cell_;  // a buffer kept from cell to cell
};

}  // namespace kestrin
