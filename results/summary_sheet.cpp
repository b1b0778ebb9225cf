/*
 * Writes the summary sheet from finished counts: a table of lines and shares per result code, the
 * totals, the match rate, and a chart that refers to the table's cells. SheetWriter carries the
 * first library error through all the writes, and AddSummarySheet returns it at the end. The
 * results workbook is in constant-memory mode, so the rows must be written from top to bottom.
 */
#include "results/summary_sheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <string>

namespace kestrin {
namespace {

constexpr std::array<const char*, 4> kHeader = {"Code", "Description", "Lines", "Share"};
// Zero-based rows: the header is 0 and codes 0 to 8 take rows 1 to 9, so these follow directly.
// Row 12 stays empty. Another code would need all three moved down.
constexpr lxw_row_t kWithoutCodeRow = 10;
constexpr lxw_row_t kAllLinesRow = 11;
constexpr lxw_row_t kMatchRateRow = 13;

// Checks each call and keeps the first error, so the writing reads straight.
class SheetWriter {
 public:
  explicit SheetWriter(lxw_worksheet* sheet) : sheet_(sheet) {}

  void Text(lxw_row_t row, lxw_col_t column, const char* text, lxw_format* format = nullptr) {
    Keep(worksheet_write_string(sheet_, row, column, text, format));
  }
  void Number(lxw_row_t row, lxw_col_t column, double value, lxw_format* format = nullptr) {
    Keep(worksheet_write_number(sheet_, row, column, value, format));
  }
  // Lines and their share of `total`; no share when there are no lines at all.
  void LinesAndShare(lxw_row_t row, std::size_t lines, std::size_t total, lxw_format* share) {
    Number(row, 2, static_cast<double>(lines));
    // The test also avoids 0/0, which isn't a number. With 25 of 200 lines the cell holds 0.125.
    if (total != 0) Number(row, 3, static_cast<double>(lines) / static_cast<double>(total), share);
  }
  // Later calls still run after an error, but can't replace it: the first one is the likelier
  // cause.
  void Keep(lxw_error error) {
    if (error_ == LXW_NO_ERROR) error_ = error;
  }
  lxw_error error() const { return error_; }

 private:
  lxw_worksheet* sheet_;
  lxw_error error_ = LXW_NO_ERROR;
};

// The chart belongs to the workbook, so an early return here leaves nothing to free.
lxw_error AddChart(lxw_workbook* workbook, lxw_worksheet* sheet) {
  lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_COLUMN);
  if (chart == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  const std::string sheet_name(kSummarySheetName);
  // No ranges are given yet; the two calls below set them by row and column numbers.
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  if (series == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  // The header fills row 0, so the number of codes is also the last code's row. Categories come
  // from column A, values from column C.
  chart_series_set_categories(series, sheet_name.c_str(), 1, 0, kResultCodes.size(), 0);
  chart_series_set_values(series, sheet_name.c_str(), 1, 2, kResultCodes.size(), 2);
  chart_series_set_name(series, "Lines");

  // Each point holds a pointer to its fill, so both arrays must live until the library has taken
  // the points.
  std::array<lxw_chart_fill, 9> fills{};
  std::array<lxw_chart_point, 9> points{};
  std::array<lxw_chart_point*, 10> point_list{};  // ends with a null pointer
  for (std::size_t code = 0; code < kResultCodes.size(); ++code) {
    fills[code].color = FillColour(kResultCodes[code].fill);
    points[code].fill = &fills[code];
    point_list[code] = &points[code];
  }
  // The library copies the points.
  if (const lxw_error error = chart_series_set_points(series, point_list.data())) return error;
  chart_title_set_name(chart, "Lines per result code");
  chart_axis_set_name(chart->x_axis, "Result code");
  chart_axis_set_name(chart->y_axis, "Lines");
  chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  // Placed at F2, right of the table with column E as a gap.
  return worksheet_insert_chart(sheet, 1, 5, chart);
}

}  // namespace

// Returns an int because the header only forward-declares the library's structs.
int AddSummarySheet(lxw_workbook* workbook, const SummaryFormats& formats,
                    const ResultCounts& counts) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, std::string(kSummarySheetName).c_str());
  if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  SheetWriter out(sheet);

  std::size_t description_width = 0;
  for (const ResultCode& code : kResultCodes) {
    description_width = std::max(description_width, code.description.size());
  }
  out.Keep(worksheet_set_column(sheet, 0, 0, 12, nullptr));
  out.Keep(worksheet_set_column(sheet, 1, 1, static_cast<double>(description_width + 2), nullptr));
  out.Keep(worksheet_set_column(sheet, 2, 3, 10, nullptr));
  for (lxw_col_t column = 0; column < kHeader.size(); ++column) {
    out.Text(0, column, kHeader[column], formats.header);
  }

  for (std::size_t code = 0; code < kResultCodes.size(); ++code) {
    const auto row = static_cast<lxw_row_t>(code + 1);
    out.Number(row, 0, static_cast<double>(code));
    // The description is a string view, so a temporary string supplies the terminating null the
    // library needs.
    out.Text(row, 1, std::string(kResultCodes[code].description).c_str(), formats.code_fills[code]);
    out.LinesAndShare(row, counts.lines_by_code[code], counts.lines, formats.share);
  }
  out.Text(kWithoutCodeRow, 1, "No result code");
  out.LinesAndShare(kWithoutCodeRow, counts.lines_without_code, counts.lines, formats.share);
  out.Text(kAllLinesRow, 1, "All lines", formats.header);
  // Shows 100%, or no share when there are no lines.
  out.LinesAndShare(kAllLinesRow, counts.lines, counts.lines, formats.share);

  out.Text(kMatchRateRow, 0, "Match rate", formats.header);
  out.Text(kMatchRateRow, 1, "Codes 0, 6, 7 and 8 over all lines");
  out.LinesAndShare(kMatchRateRow, counts.matched(), counts.lines, formats.share);

  // The chart is tried even after a failed write; the earlier error is still the one returned.
  out.Keep(AddChart(workbook, sheet));
  return out.error();
}

}  // namespace kestrin
