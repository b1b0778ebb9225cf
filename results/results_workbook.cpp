/*
 * Writes the results workbook through libxlsxwriter in constant-memory mode, where a row leaves
 * memory once a later row begins, so rows must go in from top to bottom. Create makes the
 * library's workbook, its formats, the results sheet and the header; AddRow then fills one row per
 * call, and Close adds the two other sheets and saves. workbook_ owns the library's workbook until
 * Close takes it over; the destructor frees one that was not closed. Errors come back as Failure
 * values, with errno's text added where a file operation failed.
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
#include "results/sheet_writer.h"
#include "results/summary_sheet.h"
#include "results/xlsxwriter_scratch.h"

namespace kestrin {
namespace {

// The fifth column, for the account numbers, is empty and hidden unless a line
// has one: the columns after it keep their letters, and columns A to E are
// those of every results workbook before them.
constexpr std::array<const char*, 8> kHeader = {
    "TYPE", "TIN", "NAME", "BULK TIN RESULT", "ACCOUNT", "NEXT STEP", "LIST LINE", "NAME IN LIST"};
// The values are the sheet's zero-based columns and also index kHeader and kFixed, so a column
// added or moved here must be moved in both arrays. kNextStepColumn and kNameInListColumn end the
// two layouts in columns().
enum Column : lxw_col_t {
  kTypeColumn,
  kTinColumn,
  kNameColumn,
  kResultColumn,
  kAccountColumn,
  kNextStepColumn,
  kListLineColumn,
  kNameInListColumn
};

// Takes a pointer to a member of ResultCode, so one loop measures either text. The longest size
// plus 2 is the width: a longest text of 30 gives 32.
template <typename Field>
double LongestOf(Field field) {
  std::size_t longest = 0;
  for (const ResultCode& code : kResultCodes) longest = std::max(longest, (code.*field).size());
  return static_cast<double>(longest + 2);
}

// Widths in characters of the default font's digits: "UNKNOWN"'s capitals run
// wider than digits, column D fits the longest description, column E an
// account number of 20 characters and F the longest next step.
double ColumnWidth(lxw_col_t column) {
  // The zeros stand in the places of D and F, whose widths are computed below and returned first.
  constexpr std::array<double, 8> kFixed = {10, 12, 50, 0, 22, 0, 10, 50};
  if (column == kResultColumn) return LongestOf(&ResultCode::description);
  if (column == kNextStepColumn) return LongestOf(&ResultCode::next_step);
  return kFixed[column];
}

// The TIN, name and account columns: what a clerk types there stays text.
bool IsTextColumn(lxw_col_t column) {
  return column == kTinColumn || column == kNameColumn || column == kAccountColumn ||
         column == kNameInListColumn;
}

constexpr lxw_color_t kWhite = 0xFFFFFF;

// The last row a sheet has (zero-based), as Excel and the library count.
constexpr std::uint32_t kLastRow = 1048575;

// Passes on a null format, so that MakeFormats can test its formats together.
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
                                                               ResultsLayout layout,
                                                               const FileSystem& fs) {
  // The library's temporary files are named like the workbook's own.
  auto buffers = std::make_unique<ScratchFilesFor::Buffers>();
  // Holds the address of the vector itself, which stays the same when the unique_ptr is moved into
  // the ResultsWorkbook further down.
  const ScratchFilesFor scratch(reported_path, fs, buffers.get());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The option is a plain char pointer, so it gets a writable local copy of the folder's name.
  std::string tmpdir = scratch_folder;
  options.tmpdir = tmpdir.data();
  options.use_zip64 = LXW_FALSE;

  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  if (workbook == nullptr) {
    return FileFailure("write", reported_path, "the spreadsheet library made no workbook");
  }
  // For failures before a ResultsWorkbook owns the library's workbook. Called after that, it would
  // free the workbook a second time.
  const auto fail = [&](const std::string& reason) {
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

  // From here built owns the workbook: when the header fails, its destructor frees it, and on
  // success it is moved into the returned variant.
  ResultsWorkbook built(std::move(buffers), workbook, sheet, *formats, reported_path, layout, fs);
  if (auto failure = built.WriteHeader()) return *failure;
  return built;
}

// Static, since Create needs the formats before there is an object to hold them. On nullopt the
// workbook is still the caller's to free.
std::optional<ResultsWorkbook::Formats> ResultsWorkbook::MakeFormats(lxw_workbook* workbook) {
  Formats formats{};
  formats.header = workbook_add_format(workbook);
  formats.red = FillFormat(workbook, ResultFill::kRed);
  formats.green = FillFormat(workbook, ResultFill::kGreen);
  formats.yellow = FillFormat(workbook, ResultFill::kYellow);
  formats.share = workbook_add_format(workbook);
  formats.text = workbook_add_format(workbook);
  formats.count = workbook_add_format(workbook);
  // One test for the seven formats, placed before the first property is set, so that no setter is
  // handed a null format.
  if (formats.header == nullptr || formats.red == nullptr || formats.green == nullptr ||
      formats.yellow == nullptr || formats.share == nullptr || formats.text == nullptr ||
      formats.count == nullptr) {
    return std::nullopt;
  }
  format_set_bold(formats.header);
  format_set_font_color(formats.red, kWhite);
  // The cell holds a fraction: 0.875 shows as 87.5%.
  format_set_num_format(formats.share, "0.0%");
  format_set_num_format(formats.text, "@");
  format_set_num_format(formats.count, "#,##0");
  // Numbers align right by default; this puts a count such as 1,234 at the left edge, like the
  // texts in its column.
  format_set_align(formats.count, LXW_ALIGN_LEFT);
  return formats;
}

// A count, one more than the last zero-based index: 8 columns (A to H) when joined, 6 (A to F)
// when not.
std::uint16_t ResultsWorkbook::columns() const {
  return layout_.joined ? kNameInListColumn + 1 : kNextStepColumn + 1;
}

std::optional<Failure> ResultsWorkbook::WriteHeader() {
  for (lxw_col_t column = 0; column < columns(); ++column) {
    lxw_row_col_options hidden{};
    // Without account numbers E keeps its width and text format but is hidden, and the loop below
    // leaves its header cell unwritten.
    hidden.hidden = column == kAccountColumn && !layout_.accounts;
    const lxw_error error =
        worksheet_set_column_opt(sheet_, column, column, ColumnWidth(column),
                                 IsTextColumn(column) ? formats_.text : nullptr, &hidden);
    if (error != LXW_NO_ERROR) return LibraryFailure(error);
  }
  // The header stays in view however far the clerk scrolls, and on every
  // printed page.
  worksheet_freeze_panes(sheet_, 1, 0);
  if (const int error = SetPrinting(sheet_, false)) return LibraryFailure(error);
  for (std::uint16_t column = 0; column < columns(); ++column) {
    if (column == kAccountColumn && !layout_.accounts) continue;
    if (auto failure = WriteText(0, column, kHeader[column], formats_.header)) return failure;
  }
  return std::nullopt;
}

ResultsWorkbook::ResultsWorkbook(
    std::unique_ptr<std::vector<std::unique_ptr<char[]>>> scratch_buffers, lxw_workbook* workbook,
    lxw_worksheet* sheet, Formats formats, std::string reported_path, ResultsLayout layout,
    const FileSystem& fs)
    : scratch_buffers_(std::move(scratch_buffers)),
      workbook_(workbook),
      sheet_(sheet),
      formats_(formats),
      reported_path_(std::move(reported_path)),
      layout_(layout),
      fs_(&fs) {
  // CellText runs twice per code here, and AddRow hands the stored texts straight to WriteCell.
  // code_cells_ has nine places, so kResultCodes may hold no more than nine codes.
  for (std::size_t code = 0; code < kResultCodes.size(); ++code) {
    code_cells_[code] = {CellText(kResultCodes[code].description),
                         CellText(kResultCodes[code].next_step)};
  }
}

// next_row_ comes along, so rows go on where they stopped. cell_ starts empty in the new object,
// which does no harm: WriteText fills it before each use.
ResultsWorkbook::ResultsWorkbook(ResultsWorkbook&& other) noexcept
    : scratch_buffers_(std::move(other.scratch_buffers_)),
      workbook_(other.workbook_),
      sheet_(other.sheet_),
      formats_(other.formats_),
      reported_path_(std::move(other.reported_path_)),
      layout_(other.layout_),
      next_row_(other.next_row_),
      fs_(other.fs_),
      code_cells_(std::move(other.code_cells_)) {
  // Leaves one owner: the destructor of the moved-from object passes on a null pointer in place of
  // a workbook that the new object will free.
  other.workbook_ = nullptr;
  other.sheet_ = nullptr;
}

// Freed without Close, the library writes no file.
ResultsWorkbook::~ResultsWorkbook() { FreeUnsavedWorkbook(workbook_); }

lxw_format* ResultsWorkbook::FormatOf(ResultFill fill) const {
  switch (fill) {
    case ResultFill::kGreen:
      return formats_.green;
    case ResultFill::kRed:
      return formats_.red;
    case ResultFill::kYellow:
      return formats_.yellow;
  }
  // Reached by a value outside the three fills; the cell is then written without a format.
  return nullptr;
}

// Reads errno as the failed call left it, so nothing that may change errno should run between that
// call and this one.
Failure ResultsWorkbook::LibraryFailure(int error) const {
  std::string reason = lxw_strerror(static_cast<lxw_error>(error));
  if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
      error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_CLOSE) {
    // Added for these four file errors alone: with another code, errno could be left over from an
    // unrelated call.
    if (errno != 0) reason += " (" + ErrorText(errno) + ")";
  }
  return FileFailure("write", reported_path_, "the spreadsheet library failed: " + reason);
}

std::optional<Failure> ResultsWorkbook::WriteText(std::uint32_t row, std::uint16_t column,
                                                  std::string_view text, lxw_format* format) {
  CellTextInto(text, cell_);
  return WriteCell(row, column, cell_, format);
}

std::optional<Failure> ResultsWorkbook::WriteCell(std::uint32_t row, std::uint16_t column,
                                                  const std::string& cell, lxw_format* format) {
  // Always a string cell: a text beginning with "=" stays text. The library
  // writes no cell for an empty string; a blank cell keeps the text format.
  const lxw_error error = cell.empty()
                              ? worksheet_write_blank(sheet_, row, column, format)
                              : worksheet_write_string(sheet_, row, column, cell.c_str(), format);
  if (error != LXW_NO_ERROR) return LibraryFailure(error);
  return std::nullopt;
}

std::optional<Failure> ResultsWorkbook::AddRow(const ResultsRow& line) {
  const std::uint32_t row = next_row_;
  // Row 0 is the header, so lines take rows 1 to 1048575, which is also their greatest number.
  // With the sheet full, next_row_ is 1048576 and the line is refused before any of its cells is
  // written.
  if (row > kLastRow) {
    return FileFailure("write", reported_path_,
                       "a sheet holds at most " + std::to_string(kLastRow) + " lines");
  }
  // An empty type leaves no cell, whereas the TIN and name below are written even when empty, to
  // keep their text format.
  if (!line.type_text.empty()) {
    if (auto failure = WriteText(row, kTypeColumn, line.type_text, nullptr)) return failure;
  }
  if (auto failure = WriteText(row, kTinColumn, line.tin, formats_.text)) return failure;
  if (auto failure = WriteText(row, kNameColumn, line.name, formats_.text)) return failure;
  // Guards the two array lookups: a code of -1 or 9 leaves D and F empty and the rest of the line
  // is still written.
  if (line.result_code >= 0 && line.result_code < static_cast<int>(kResultCodes.size())) {
    const auto index = static_cast<std::size_t>(line.result_code);
    const CodeCells& cells = code_cells_[index];
    if (auto failure =
            WriteCell(row, kResultColumn, cells.description, FormatOf(kResultCodes[index].fill))) {
      return failure;
    }
    if (auto failure = WriteCell(row, kNextStepColumn, cells.next_step, nullptr)) return failure;
  }
  // The layout was fixed in Create, so an account number is dropped when the layout has no
  // accounts. Writing E after F is fine, since the library holds the current row until a later one
  // begins.
  if (!line.account.empty() && layout_.accounts) {
    if (auto failure = WriteText(row, kAccountColumn, line.account, formats_.text)) return failure;
  }
  if (layout_.joined && line.list_line) {
    const lxw_error error =
        worksheet_write_number(sheet_, row, kListLineColumn, *line.list_line, nullptr);
    if (error != LXW_NO_ERROR) return LibraryFailure(error);
    if (auto failure = WriteText(row, kNameInListColumn, line.name_in_list, formats_.text)) {
      return failure;
    }
  }
  // Counts the row once its cells are in. After a failure the number stays, and the row may be
  // partly filled.
  ++next_row_;
  return std::nullopt;
}

// Ends the workbook whatever it returns, so neither AddRow nor Close may be called afterwards. The
// filter ends at next_row_ - 1: row 3 after three lines, row 0 (the header alone) after none.
std::optional<Failure> ResultsWorkbook::Close(const FollowUpLines& follow_up, const ListJoin* join,
                                              const SummaryContents& summary) {
  // The other sheets and the save make temporary files.
  const ScratchFilesFor scratch(reported_path_, *fs_, scratch_buffers_.get());
  lxw_workbook* workbook = workbook_;
  // Cleared at once, so that the destructor has nothing to free: each path below either frees the
  // local pointer or hands it to workbook_close.
  workbook_ = nullptr;
  // The filter covers the header and every line: the clerk can show only the
  // mismatches.
  lxw_error error = worksheet_autofilter(sheet_, 0, 0, next_row_ - 1, columns() - 1);
  // Indexed by result code and given to both sheets, so that a code has the same fill there as in
  // column D.
  std::array<lxw_format*, 9> code_fills{};
  for (std::size_t code = 0; code < kResultCodes.size(); ++code) {
    code_fills[code] = FormatOf(kResultCodes[code].fill);
  }
  // A step runs only if those before it succeeded, so error still holds the first failure when it
  // is tested below.
  if (error == LXW_NO_ERROR) {
    const FollowUpFormats formats{formats_.header, formats_.text, code_fills};
    error = static_cast<lxw_error>(AddFollowUpSheet(workbook, formats, follow_up, join));
  }
  if (error == LXW_NO_ERROR) {
    const SummaryFormats formats{formats_.header, formats_.share, formats_.count, code_fills};
    error = static_cast<lxw_error>(AddSummarySheet(workbook, formats, summary));
  }
  if (error != LXW_NO_ERROR) {
    FreeUnsavedWorkbook(workbook);
    return LibraryFailure(error);
  }
  // A full disk while the rows went to the sheets' temporary files.
  if (AnySheetScratchFailed(workbook)) {
    // Saved first, because freeing the workbook closes files and may change errno.
    const int scratch_error = errno;
    FreeUnsavedWorkbook(workbook);
    return FileFailure(
        "write", reported_path_,
        std::string("the spreadsheet library's temporary file: ") +
            (scratch_error != 0 ? ErrorText(scratch_error) : std::string("write error")));
  }
  // Cleared so that LibraryFailure cannot report an error older than the save.
  errno = 0;
  error = workbook_close(workbook);  // frees the workbook in any case
  if (error != LXW_NO_ERROR) return LibraryFailure(error);
  return std::nullopt;
}

}  // namespace kestrin
