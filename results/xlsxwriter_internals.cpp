#include "results/xlsxwriter_internals.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The fields used below are those of libxlsxwriter 1.1.x; check them again
// before allowing another version.
#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID < 110 || LXW_VERSION_ID >= 120
#error "results/xlsxwriter_internals.cpp was checked against libxlsxwriter 1.1.x only"
#endif

namespace kestrin {

bool MakeEmptyTextCell(lxw_worksheet* sheet, std::uint32_t row, std::uint16_t column) {
  // In constant-memory mode the row being built is the sheet's cell array; a
  // rich-text cell's string is written into the XML as it stands, so "<t></t>"
  // becomes an empty inline text. The library frees it like any other string.
  if (sheet == nullptr || !sheet->optimize || sheet->array == nullptr) return false;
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

bool SheetScratchFailed(lxw_worksheet* sheet) {
  if (sheet == nullptr || sheet->optimize_tmpfile == nullptr) return false;
  errno = 0;
  return std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile) != 0;
}

}  // namespace kestrin
