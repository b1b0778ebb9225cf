#pragma once

#include <xlsxwriter.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The library's own functions that a constant-memory sheet calls for every
// cell and row, defined again by results/xlsxwriter_cells.cpp: the same bytes
// without a formatted write, an allocation or a second scan of each text.
// The library calls its functions through the dynamic linker's table, so
// these definitions take the place of its own (in the Linux build only: the
// Windows build links the library statically and keeps its functions).
//
// Each gives exactly the bytes the library's version gives, for every input:
// tests/results/xlsxwriter_cells_test.cpp holds them to it, calling both.
extern "C" {

// `<c r="A1" s="3" t="inlineStr"><is><t>text</t></is></c>`, the text with
// "&", "<" and ">" escaped, and `xml:space="preserve"` on a text beginning or
// ending with a space.
void _write_inline_string_cell(lxw_worksheet* self, char* range, int32_t style_index,
                               lxw_cell* cell);
// `<sheetData>`, the rows a constant-memory sheet wrote to its temporary
// file, `</sheetData>`; `<sheetData/>` for a sheet of no cells. The rows are
// not copied: the sheet's part is read from their file (see the .cpp).
void _worksheet_write_optimized_sheet_data(lxw_worksheet* self);
// `<row r="2">`, with the row's attributes when it has any.
void _write_row(lxw_worksheet* self, lxw_row* row, char* spans);
void lxw_xml_end_tag(FILE* xmlfile, const char* tag);
// "A1" from a zero-based row and column.
void lxw_rowcol_to_cell(char* cell_name, lxw_row_t row, lxw_col_t col);
std::size_t lxw_utf8_strlen(const char* str);
// Whether a text holds a control character that the library writes as
// "_xHHHH_". The library's own answers yes for every text (its loop stops at
// the text's terminating NUL, which it takes for one), so every cell's text
// went through that escape, at seven times the text's size; a text without
// one is copied as it is, which is the same text.
uint8_t lxw_has_control_characters(const char* string);
}
