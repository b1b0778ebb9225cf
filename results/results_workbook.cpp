#include "results/results_workbook.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "results/cell_text.h"
#include "results/result_codes.h"

namespace kestrin {
namespace {

constexpr std::array<const char*, 4> kHeader = {"TYPE", "TIN", "NAME", "BULK TIN RESULT"};
constexpr std::array<double, 4> kColumnWidths = {5, 12, 50, 55};

constexpr lxw_color_t kWhite = 0xFFFFFF;
constexpr lxw_color_t kRed = 0xFF0000;
constexpr lxw_color_t kBrightGreen = 0x00FF00;
constexpr lxw_color_t kYellow = 0xFFFF00;

constexpr std::size_t kScratchBufferBytes = 1 << 20;

// The last row a sheet has (zero-based), as Excel and the library count.
constexpr std::uint32_t kLastRow = 1048575;

lxw_format* FillFormat(lxw_workbook* workbook, lxw_color_t colour) {
  lxw_format* format = workbook_add_format(workbook);
  if (format == nullptr) return nullptr;
  format_set_pattern(format, LXW_PATTERN_SOLID);
  format_set_bg_color(format, colour);
  return format;
}

// libxlsxwriter drops an empty string instead of writing a text cell, yet the
// TIN and name cells are text even when empty. In constant-memory mode the
// row being built is the worksheet's cell array, so a placeholder written
// there becomes an inline text of its own XML: an empty <t/>. The library
// frees that string like any other when it writes the row.
bool MakeEmptyText(lxw_worksheet* sheet, std::uint32_t row, std::uint16_t column) {
  if (!sheet->optimize || sheet->array == nullptr) return false;
  lxw_cell* cell = sheet->array[column];
  if (cell == nullptr || cell->row_num != row || cell->col_num != column ||
      cell->type != INLINE_STRING_CELL) {
    return false;
  }
  char* empty = strdup("<t></t>");
  if (empty == nullptr) return false;
  std::free(cell->u.string);
  cell->u.string = empty;
  cell->type = INLINE_RICH_STRING_CELL;
  return true;
}

}  // namespace

std::variant<ResultsWorkbook, Failure> ResultsWorkbook::Create(const std::string& file,
                                                               const std::string& reported_path,
                                                               const std::string& scratch_folder) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::string tmpdir = scratch_folder;
  options.tmpdir = tmpdir.data();
  options.use_zip64 = LXW_FALSE;

  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  if (workbook == nullptr) {
    return FileFailure("write", reported_path, "the spreadsheet library made no workbook");
  }
  const auto fail = [&](std::string reason) {
    lxw_workbook_free(workbook);
    return FileFailure("write", reported_path, reason);
  };

  Formats formats{};
  formats.header = workbook_add_format(workbook);
  lxw_format* red = FillFormat(workbook, kRed);
  formats.green = FillFormat(workbook, kBrightGreen);
  formats.yellow = FillFormat(workbook, kYellow);
  if (formats.header == nullptr || red == nullptr || formats.green == nullptr ||
      formats.yellow == nullptr) {
    return fail("the spreadsheet library made no cell format");
  }
  format_set_bold(formats.header);
  format_set_font_color(red, kWhite);
  formats.red = red;

  // Constant-memory mode opens the sheet's temporary file here.
  errno = 0;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, std::string(kResultsSheetName).c_str());
  if (sheet == nullptr) {
    std::string reason = "the spreadsheet library made no sheet";
    if (errno != 0) reason += " (" + std::string(std::strerror(errno)) + ")";
    return fail(reason);
  }

  ResultsWorkbook built(workbook, sheet, formats, reported_path);
  // Nothing has been written to the sheet's temporary file yet, so it can
  // still get a larger buffer: a few large writes instead of one per 4 KiB
  // of rows. The buffer lives as long as the workbook, which closes the file.
  if (sheet->optimize_tmpfile != nullptr) {
    built.scratch_buffer_ = std::make_unique<char[]>(kScratchBufferBytes);
    std::setvbuf(sheet->optimize_tmpfile, built.scratch_buffer_.get(), _IOFBF, kScratchBufferBytes);
  }
  for (lxw_col_t column = 0; column < kColumnWidths.size(); ++column) {
    const lxw_error error =
        worksheet_set_column(sheet, column, column, kColumnWidths[column], nullptr);
    if (error != LXW_NO_ERROR) return built.LibraryFailure(error);
  }
  for (std::uint16_t column = 0; column < kHeader.size(); ++column) {
    if (auto failure = built.WriteText(0, column, kHeader[column], formats.header)) return *failure;
  }
  return built;
}

ResultsWorkbook::ResultsWorkbook(lxw_workbook* workbook, lxw_worksheet* sheet, Formats formats,
                                 std::string reported_path)
    : workbook_(workbook),
      sheet_(sheet),
      formats_(formats),
      reported_path_(std::move(reported_path)) {}

ResultsWorkbook::ResultsWorkbook(ResultsWorkbook&& other) noexcept
    : workbook_(other.workbook_),
      sheet_(other.sheet_),
      formats_(other.formats_),
      reported_path_(std::move(other.reported_path_)),
      next_row_(other.next_row_),
      scratch_buffer_(std::move(other.scratch_buffer_)) {
  other.workbook_ = nullptr;
  other.sheet_ = nullptr;
}

// Freed without Close, the library writes no file.
ResultsWorkbook::~ResultsWorkbook() {
  if (workbook_ != nullptr) lxw_workbook_free(workbook_);
}

Failure ResultsWorkbook::LibraryFailure(int error) const {
  std::string reason = lxw_strerror(static_cast<lxw_error>(error));
  if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
      error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_CLOSE) {
    if (errno != 0) reason += " (" + std::string(std::strerror(errno)) + ")";
  }
  return FileFailure("write", reported_path_, "the spreadsheet library failed: " + reason);
}

std::optional<Failure> ResultsWorkbook::WriteText(std::uint32_t row, std::uint16_t column,
                                                  std::string_view text, lxw_format* format) {
  const std::string cell = CellText(text);
  // Always a string cell: a text beginning with "=" stays text.
  const lxw_error error =
      worksheet_write_string(sheet_, row, column, cell.empty() ? " " : cell.c_str(), format);
  if (error != LXW_NO_ERROR) return LibraryFailure(error);
  if (cell.empty() && !MakeEmptyText(sheet_, row, column)) {
    return FileFailure("write", reported_path_, "the spreadsheet library kept no empty text cell");
  }
  return std::nullopt;
}

std::optional<Failure> ResultsWorkbook::AddRow(std::string_view type_text, std::string_view tin,
                                               std::string_view name, int result_code) {
  const std::uint32_t row = next_row_;
  if (row > kLastRow) {
    return FileFailure("write", reported_path_,
                       "a sheet holds at most " + std::to_string(kLastRow) + " lines");
  }
  if (!type_text.empty()) {
    if (auto failure = WriteText(row, 0, type_text, nullptr)) return failure;
  }
  if (auto failure = WriteText(row, 1, tin, nullptr)) return failure;
  if (auto failure = WriteText(row, 2, name, nullptr)) return failure;
  if (result_code >= 0 && result_code < static_cast<int>(kResultCodes.size())) {
    const ResultCode& code = kResultCodes[static_cast<std::size_t>(result_code)];
    lxw_format* format = code.fill == ResultFill::kGreen ? formats_.green
                         : code.fill == ResultFill::kRed ? formats_.red
                                                         : formats_.yellow;
    if (auto failure = WriteText(row, 3, code.description, format)) return failure;
  }
  ++next_row_;
  return std::nullopt;
}

std::optional<Failure> ResultsWorkbook::Close() {
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;
  // The library does not check its writes to the sheet's temporary file; a
  // full disk there would give a truncated sheet and a "successful" save.
  FILE* scratch = sheet_->optimize_tmpfile;
  errno = 0;
  if (scratch != nullptr && (std::fflush(scratch) != 0 || std::ferror(scratch) != 0)) {
    const int error = errno;
    lxw_workbook_free(workbook);
    return FileFailure("write", reported_path_,
                       std::string("the spreadsheet library's temporary file: ") +
                           (error != 0 ? std::strerror(error) : "write error"));
  }
  errno = 0;
  const lxw_error error = workbook_close(workbook);  // frees the workbook in any case
  if (error != LXW_NO_ERROR) return LibraryFailure(error);
  return std::nullopt;
}

}  // namespace kestrin
