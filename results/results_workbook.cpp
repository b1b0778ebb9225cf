/*
 * Builds the results workbook through libxlsxwriter: Create opens it, makes the cell formats and
 * writes the header, AddRow appends one line at a time, and Close adds the summary sheet and
 * saves. The library works in constant-memory mode, where a finished row goes to a temporary file
 * and can't be revisited, so rows are written strictly downwards and next_row_ tracks the place.
 * The object owns the library's workbook until Close takes it over; the sheet and the formats
 * belong to that workbook and end with it. AddRow must not follow Close, which leaves sheet_
 * pointing into a freed workbook.
 */
#include "results/results_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "results/cell_text.h"
#include "results/result_codes.h"
#include "results/summary_sheet.h"
#include "results/xlsxwriter_scratch.h"

namespace kestrin {
namespace {

// The fifth column, for the account numbers, is there only when a line has one.
constexpr std::array<const char*, 5> kHeader = {"TYPE", "TIN", "NAME", "BULK TIN RESULT",
                                                "ACCOUNT"};
// Zero-based, as the library counts: 3 is column D and 4 is column E.
constexpr lxw_col_t kResultColumn = 3;
constexpr lxw_col_t kAccountColumn = 4;

// Widths in characters of the default font's digits: "UNKNOWN"'s capitals run
// wider than digits, column D fits the longest description and column E an
// account number of 20 characters.
double ColumnWidth(lxw_col_t column) {
  // Columns A to C have fixed widths. Column D is computed from the longest description plus two
  // characters, so a longer text in kResultCodes widens it by itself.
  constexpr std::array<double, 3> kFixed = {10, 12, 50};
  if (column < kFixed.size()) return kFixed[column];
  if (column == kAccountColumn) return 22;
  std::size_t longest = 0;
  for (const ResultCode& code : kResultCodes) longest = std::max(longest, code.description.size());
  return static_cast<double>(longest + 2);
}

// The TIN, name and account columns: what a clerk types there stays text.
bool IsTextColumn(lxw_col_t column) {
  return column == 1 || column == 2 || column == kAccountColumn;
}

constexpr lxw_color_t kWhite = 0xFFFFFF;

// The last row a sheet has (zero-based), as Excel and the library count.
constexpr std::uint32_t kLastRow = 1048575;

// Returns null when the library can't make the format; MakeFormats checks for that. The workbook
// owns the format, so nobody frees it singly.
lxw_format* FillFormat(lxw_workbook* workbook, ResultFill fill) {
  lxw_format* format = workbook_add_format(workbook);
  if (format == nullptr) return nullptr;
  format_set_pattern(format, LXW_PATTERN_SOLID);
  format_set_bg_color(format, FillColour(fill));
  return format;
}

}  // namespace

std::variant<ResultsWorkbook, Failure> ResultsWorkbook::Create(const std::string& file,
                                                               const std::string& reported_path,
                                                               const std::string& scratch_folder,
                                                               bool accounts,
                                                               const FileSystem& fs) {
  // The library's temporary files are named like the workbook's own.
  const ScratchFilesFor scratch(reported_path, fs);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The option takes a mutable char pointer, so the const path is copied into a local string
  // first.
  std::string tmpdir = scratch_folder;
  options.tmpdir = tmpdir.data();
  options.use_zip64 = LXW_FALSE;

  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  if (workbook == nullptr) {
    return FileFailure("write", reported_path, "the spreadsheet library made no workbook");
  }
  // For failures before a ResultsWorkbook exists: no destructor frees the library's workbook yet.
  // Once `built` is constructed it owns the workbook, and calling this as well would free it
  // twice.
  const auto fail = [&](std::string reason) {
    FreeUnsavedWorkbook(workbook);
    return FileFailure("write", reported_path, reason);
  };

  const std::optional<Formats> formats = MakeFormats(workbook);
  if (!formats) return fail("the spreadsheet library made no cell format");

  // Constant-memory mode opens the sheet's temporary file here.
  errno = 0;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, std::string(kResultsSheetName).c_str());
  if (sheet == nullptr) {
    std::string reason = "the spreadsheet library made no sheet";
    if (errno != 0) reason += " (" + ErrorText(errno) + ")";
    return fail(reason);
  }

  // From here the destructor cleans up: a failed header destroys `built` and with it the workbook.
  // On success the move into the returned variant empties `built`, so its destructor frees
  // nothing.
  ResultsWorkbook built(workbook, sheet, *formats, reported_path, accounts ? 5 : 4, fs);
  if (auto failure = built.WriteHeader()) return *failure;
  return built;
}

std::optional<ResultsWorkbook::Formats> ResultsWorkbook::MakeFormats(lxw_workbook* workbook) {
  Formats formats{};
  formats.header = workbook_add_format(workbook);
  formats.red = FillFormat(workbook, ResultFill::kRed);
  formats.green = FillFormat(workbook, ResultFill::kGreen);
  formats.yellow = FillFormat(workbook, ResultFill::kYellow);
  formats.share = workbook_add_format(workbook);
  formats.text = workbook_add_format(workbook);
  // Checked before the setters below, which write through these pointers. Formats already made are
  // freed with the workbook.
  if (formats.header == nullptr || formats.red == nullptr || formats.green == nullptr ||
      formats.yellow == nullptr || formats.share == nullptr || formats.text == nullptr) {
    return std::nullopt;
  }
  format_set_bold(formats.header);
  format_set_font_color(formats.red, kWhite);
  // The cells hold fractions: 0.125 shows as 12.5%.
  format_set_num_format(formats.share, "0.0%");
  format_set_num_format(formats.text, "@");
  return formats;
}

std::optional<Failure> ResultsWorkbook::WriteHeader() {
  for (lxw_col_t column = 0; column < columns_; ++column) {
    // This format is the column's default, for cells this code never writes. AddRow passes the
    // text format again for the cells it does write.
    const lxw_error error = worksheet_set_column(sheet_, column, column, ColumnWidth(column),
                                                 IsTextColumn(column) ? formats_.text : nullptr);
    if (error != LXW_NO_ERROR) return LibraryFailure(error);
  }
  // The header stays in view however far the clerk scrolls.
  worksheet_freeze_panes(sheet_, 1, 0);
  for (std::uint16_t column = 0; column < columns_; ++column) {
    if (auto failure = WriteText(0, column, kHeader[column], formats_.header)) return failure;
  }
  return std::nullopt;
}

// Takes ownership of `workbook`. `fs` is kept as a pointer until Close, so it must outlive this
// object.
ResultsWorkbook::ResultsWorkbook(lxw_workbook* workbook, lxw_worksheet* sheet, Formats formats,
                                 std::string reported_path, std::uint16_t columns,
                                 const FileSystem& fs)
    : workbook_(workbook),
      sheet_(sheet),
      formats_(formats),
      reported_path_(std::move(reported_path)),
      columns_(columns),
      fs_(&fs) {}

// Exactly one object may free the workbook, so the source's pointer is cleared and its destructor
// then does nothing. The row position moves along, and writing continues where it stopped.
ResultsWorkbook::ResultsWorkbook(ResultsWorkbook&& other) noexcept
    : workbook_(other.workbook_),
      sheet_(other.sheet_),
      formats_(other.formats_),
      reported_path_(std::move(other.reported_path_)),
      columns_(other.columns_),
      next_row_(other.next_row_),
      fs_(other.fs_) {
  other.workbook_ = nullptr;
  other.sheet_ = nullptr;
}

// Freed without Close, the library writes no file.
ResultsWorkbook::~ResultsWorkbook() { FreeUnsavedWorkbook(workbook_); }

// A null format means a plain cell, which is what a fill outside the three cases gets.
lxw_format* ResultsWorkbook::FormatOf(ResultFill fill) const {
  switch (fill) {
    case ResultFill::kGreen:
      return formats_.green;
    case ResultFill::kRed:
      return formats_.red;
    case ResultFill::kYellow:
      return formats_.yellow;
  }
  return nullptr;
}

// The system's error text is added only for file and zip errors, where errno tells the cause; for
// other errors it could be left over from an unrelated call. The parameter is an int because the
// header doesn't include the library's own.
Failure ResultsWorkbook::LibraryFailure(int error) const {
  std::string reason = lxw_strerror(static_cast<lxw_error>(error));
  if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
      error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_CLOSE) {
    if (errno != 0) reason += " (" + ErrorText(errno) + ")";
  }
  return FileFailure("write", reported_path_, "the spreadsheet library failed: " + reason);
}

std::optional<Failure> ResultsWorkbook::WriteText(std::uint32_t row, std::uint16_t column,
                                                  std::string_view text, lxw_format* format) {
  // Emptiness is tested on what CellText returns, not on the raw text. With a null format an empty
  // text leaves no cell at all, since the library skips unformatted blanks.
  const std::string cell = CellText(text);
  // Always a string cell: a text beginning with "=" stays text. The library
  // writes no cell for an empty string; a blank cell keeps the text format.
  const lxw_error error = cell.empty()
                              ? worksheet_write_blank(sheet_, row, column, format)
                              : worksheet_write_string(sheet_, row, column, cell.c_str(), format);
  if (error != LXW_NO_ERROR) return LibraryFailure(error);
  return std::nullopt;
}

// The row number advances only after all cells are written, so after a failure next_row_ still
// names the unfinished row.
std::optional<Failure> ResultsWorkbook::AddRow(std::string_view type_text, std::string_view tin,
                                               std::string_view name, std::string_view account,
                                               int result_code) {
  const std::uint32_t row = next_row_;
  // Row 0 is the header, so lines occupy rows 1 to 1048575, which makes 1048575 lines at most.
  if (row > kLastRow) {
    return FileFailure("write", reported_path_,
                       "a sheet holds at most " + std::to_string(kLastRow) + " lines");
  }
  if (!type_text.empty()) {
    if (auto failure = WriteText(row, 0, type_text, nullptr)) return failure;
  }
  if (auto failure = WriteText(row, 1, tin, formats_.text)) return failure;
  if (auto failure = WriteText(row, 2, name, formats_.text)) return failure;
  // Checked before the cast, since -1 would turn into a huge index.
  if (result_code >= 0 && result_code < static_cast<int>(kResultCodes.size())) {
    const ResultCode& code = kResultCodes[static_cast<std::size_t>(result_code)];
    if (auto failure = WriteText(row, kResultColumn, code.description, FormatOf(code.fill))) {
      return failure;
    }
  }
  // On a four-column sheet an account number is dropped without a failure: 4 > 4 is false, 5 > 4
  // is true.
  if (!account.empty() && columns_ > kAccountColumn) {
    if (auto failure = WriteText(row, kAccountColumn, account, formats_.text)) return failure;
  }
  ++next_row_;
  return std::nullopt;
}

std::optional<Failure> ResultsWorkbook::Close(const ResultCounts& counts) {
  // The summary sheet and the save make temporary files.
  const ScratchFilesFor scratch(reported_path_, *fs_);
  // The member is cleared first so that the destructor can't free the workbook again. Every path
  // below must therefore free it or hand it to workbook_close.
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;
  // A full disk while the rows went to the sheet's temporary file.
  if (SheetScratchFailed(sheet_)) {
    // Saved at once, because closing files while freeing the workbook can change errno.
    const int error = errno;
    FreeUnsavedWorkbook(workbook);
    return FileFailure("write", reported_path_,
                       std::string("the spreadsheet library's temporary file: ") +
                           (error != 0 ? ErrorText(error) : std::string("write error")));
  }
  // The filter covers the header and every line: the clerk can show only the
  // mismatches.
  lxw_error error = worksheet_autofilter(sheet_, 0, 0, next_row_ - 1, columns_ - 1);
  if (error == LXW_NO_ERROR) {
    // The summary reuses this workbook's formats, so a code has the same colour on both sheets.
    SummaryFormats summary{formats_.header, formats_.share, {}};
    for (std::size_t code = 0; code < kResultCodes.size(); ++code) {
      summary.code_fills[code] = FormatOf(kResultCodes[code].fill);
    }
    error = static_cast<lxw_error>(AddSummarySheet(workbook, summary, counts));
  }
  if (error != LXW_NO_ERROR) {
    // workbook_close hasn't run yet, so the workbook is freed here. LibraryFailure needs only the
    // error code and the reported path, not the workbook.
    FreeUnsavedWorkbook(workbook);
    return LibraryFailure(error);
  }
  // Cleared so that LibraryFailure can't report a cause left from an earlier call.
  errno = 0;
  error = workbook_close(workbook);  // frees the workbook in any case
  if (error != LXW_NO_ERROR) return LibraryFailure(error);
  return std::nullopt;
}

}  // namespace kestrin
