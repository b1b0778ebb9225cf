/*
 * Writes the summary sheet from the top down: a table of lines per result code, the match rate,
 * facts about the files read, and a column chart drawn from the table. The cells go through one
 * SheetWriter, which keeps the first error, so the steps run on without checks and AddSummarySheet
 * returns that error at the end. The row order matters, since the workbook is in constant-memory
 * mode. The chart refers to the table by cell position, so the two must be changed together.
 */
#include "results/summary_sheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <string>

#include "common/system/local_time.h"
#include "common/version.h"
#include "results/sheet_writer.h"

namespace kestrin {
namespace {

constexpr std::array<const char*, 4> kHeader = {"Code", "Description", "Lines", "Share"};
// Zero-based rows. The header is row 0 and codes 0 to 8 take rows 1 to 9, so these follow
// directly; rows 12 and 14 stay empty as gaps. One more result code would need each of them moved
// down.
constexpr lxw_row_t kWithoutCodeRow = 10;
constexpr lxw_row_t kAllLinesRow = 11;
constexpr lxw_row_t kMatchRateRow = 13;
constexpr lxw_row_t kFactsRow = 15;

// Lines and their share of `total`; no share when there are no lines at all.
void LinesAndShare(SheetWriter& out, lxw_row_t row, std::size_t lines, std::size_t total,
                   lxw_format* share) {
  // Fills C and D: 3 lines of 8 give 3 and 0.375, shown as 37.5%. With a total of 0, D stays empty
  // and nothing is divided by zero.
  out.Number(row, 2, static_cast<double>(lines));
  if (total != 0)
    out.Number(row, 3, static_cast<double>(lines) / static_cast<double>(total), share);
}

// The facts below the counts: a label in A, its value in B.
class FactWriter {
 public:
  // Keeps references, so the writer and formats must outlive it.
  FactWriter(SheetWriter& out, const SummaryFormats& formats) : out_(out), formats_(formats) {}

  void Text(std::string_view label, std::string_view value) {
    // The row moves on in the second call, so label and value share a row.
    out_.Label(row_, 0, label, formats_.header);
    out_.Text(row_++, 1, value);
  }
  void Count(std::string_view label, std::size_t value) {
    out_.Label(row_, 0, label, formats_.header);
    out_.Number(row_++, 1, static_cast<double>(value), formats_.count);
  }
  // Leaves one row empty before the next fact.
  void Gap() { ++row_; }

 private:
  SheetWriter& out_;
  const SummaryFormats& formats_;
  lxw_row_t row_ = kFactsRow;
};

void WriteFacts(SheetWriter& out, const SummaryFormats& formats, const SummaryContents& contents) {
  FactWriter facts(out, formats);
  const std::size_t parts = contents.results_files.size();
  for (std::size_t part = 0; part < parts; ++part) {
    const ResultsFileFacts& file = contents.results_files[part];
    // A single file is plain "Results file"; the second of three is "Results file 2 of 3". Each
    // file takes four rows, which pushes the later facts down.
    facts.Text(parts == 1
                   ? std::string("Results file")
                   : "Results file " + std::to_string(part + 1) + " of " + std::to_string(parts),
               file.path);
    facts.Count("Size (bytes)", file.digest.size);
    facts.Text("SHA-256", file.digest.sha256);
    facts.Text("Modified",
               file.digest.modified ? LocalTimeText(*file.digest.modified) : "not known");
  }
  facts.Text("Converted", LocalTimeText(contents.converted));
  facts.Text("Made by", "Kestrin " + std::string(KestrinVersion()));
  // Without a list the counts in contents.join are not read.
  if (contents.list == nullptr) return;
  facts.Gap();
  facts.Text("Payee list", contents.list->path);
  facts.Text("List SHA-256", contents.list->sha256);
  facts.Count("List rows", contents.join.list_rows);
  facts.Count("Rows not sent", contents.join.rows_not_sent);
  facts.Count("Rows sent, no result", contents.join.rows_without_result);
  facts.Count("Lines without a list row", contents.join.lines_without_list_row);
}

lxw_error AddChart(lxw_workbook* workbook, lxw_worksheet* sheet, const ResultCounts& counts) {
  lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_COLUMN);
  if (chart == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  const std::string sheet_name(kSummarySheetName);
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  if (series == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  // Rows 1 to 9 of column A name the bars and the same rows of column C give their heights. Lines
  // without a code, in row 10, are not drawn.
  chart_series_set_categories(series, sheet_name.c_str(), 1, 0, kResultCodes.size(), 0);
  chart_series_set_values(series, sheet_name.c_str(), 1, 2, kResultCodes.size(), 2);
  chart_series_set_name(series, "Lines");

  // Each point refers to its fill and the list to the points, so the three arrays must live until
  // the library has read them below.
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
  // Lines come whole: left to itself a spreadsheet program steps a small
  // count's axis by 0.2.
  const std::size_t most =
      *std::max_element(counts.lines_by_code.begin(), counts.lines_by_code.end());
  chart_axis_set_min(chart->y_axis, 0);
  chart_axis_set_major_unit(chart->y_axis, WholeLinesStep(most));
  chart_axis_set_num_format(chart->y_axis, "#,##0");
  // There is one series, and the axis titles already say what it shows.
  chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  // The top left corner is at F2, to the right of the table in A to D.
  return worksheet_insert_chart(sheet, 1, 5, chart);
}

}  // namespace

// Gives the first of 1, 2, 5, 10, 20, 50 and so on that reaches `most` in at most ten steps. A
// count of 0 or 10 gives 1; 37 passes 10 and 20 but not 50, so it gives 5.
double WholeLinesStep(std::size_t most) {
  double step = 1;
  // The factors repeat as 2, 2.5, 2, which multiply to 10, so every three rounds the same steps
  // return ten times larger.
  for (int k = 0; static_cast<double>(most) > 10 * step; ++k) step *= k % 3 == 1 ? 2.5 : 2;
  return step;
}

// Returns the library's error code, 0 on success. The workbook stays the caller's to free or
// close.
int AddSummarySheet(lxw_workbook* workbook, const SummaryFormats& formats,
                    const SummaryContents& contents) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, std::string(kSummarySheetName).c_str());
  if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  SheetWriter out(sheet);
  const ResultCounts& counts = contents.counts;

  std::size_t description_width = 0;
  for (const ResultCode& code : kResultCodes) {
    description_width = std::max(description_width, code.description.size());
  }
  // Column A fits the facts' labels.
  out.Width(0, 0, 26);
  out.Width(1, 1, static_cast<double>(description_width + 2));
  out.Width(2, 3, 10);
  for (std::size_t column = 0; column < kHeader.size(); ++column) {
    out.Label(0, static_cast<lxw_col_t>(column), kHeader[column], formats.header);
  }

  // The index is the code itself, so kResultCodes must be in code order; code 0 lands in row 1,
  // below the header.
  for (std::size_t code = 0; code < kResultCodes.size(); ++code) {
    const auto row = static_cast<lxw_row_t>(code + 1);
    out.Number(row, 0, static_cast<double>(code));
    out.Label(row, 1, kResultCodes[code].description, formats.code_fills[code]);
    LinesAndShare(out, row, counts.lines_by_code[code], counts.lines, formats.share);
  }
  out.Label(kWithoutCodeRow, 1, "No result code");
  LinesAndShare(out, kWithoutCodeRow, counts.lines_without_code, counts.lines, formats.share);
  out.Label(kAllLinesRow, 1, "All lines", formats.header);
  LinesAndShare(out, kAllLinesRow, counts.lines, counts.lines, formats.share);

  out.Label(kMatchRateRow, 0, "Match rate", formats.header);
  out.Label(kMatchRateRow, 1, "Codes 0, 6, 7 and 8 over all lines");
  out.Number(kMatchRateRow, 2, static_cast<double>(counts.matched()));
  // MatchRate may give no value; D then stays empty beside the count.
  if (const auto rate = MatchRate(counts)) out.Number(kMatchRateRow, 3, *rate, formats.share);

  WriteFacts(out, formats, contents);
  // Keep ignores this result if an earlier cell already failed.
  out.Keep(AddChart(workbook, sheet, counts));
  out.Keep(SetPrinting(sheet, true));
  return out.error();
}

}  // namespace kestrin
