#include "results/sheet_writer.h"

#include <xlsxwriter.h>

#include <string>

#include "results/cell_text.h"

namespace kestrin {

void SheetWriter::Label(std::uint32_t row, std::uint16_t column, std::string_view text,
                        lxw_format* format) {
  cell_.assign(text);
  Keep(worksheet_write_string(sheet_, row, column, cell_.c_str(), format));
}

void SheetWriter::Text(std::uint32_t row, std::uint16_t column, std::string_view text,
                       lxw_format* format) {
  CellTextInto(text, cell_);
  // Always a string cell: a text beginning with "=" stays text. The library
  // writes no cell for an empty string; a blank cell keeps the text format.
  Keep(cell_.empty() ? worksheet_write_blank(sheet_, row, column, format)
                     : worksheet_write_string(sheet_, row, column, cell_.c_str(), format));
}

void SheetWriter::Number(std::uint32_t row, std::uint16_t column, double value,
                         lxw_format* format) {
  Keep(worksheet_write_number(sheet_, row, column, value, format));
}

void SheetWriter::Width(std::uint16_t first, std::uint16_t last, double width, lxw_format* format) {
  Keep(worksheet_set_column(sheet_, first, last, width, format));
}

void SheetWriter::Keep(int error) {
  if (error_ == LXW_NO_ERROR) error_ = error;
}

int SetPrinting(lxw_worksheet* sheet, bool one_page) {
  worksheet_set_landscape(sheet);
  worksheet_fit_to_pages(sheet, 1, one_page ? 1 : 0);
  if (one_page) return LXW_NO_ERROR;
  return worksheet_repeat_rows(sheet, 0, 0);
}

}  // namespace kestrin
