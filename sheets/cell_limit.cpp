/*
 * Tests UTF-8 text against the cell bound and words the refusal, naming the cell by its reference
 * or by the caller's own label.
 */
#include "sheets/cell_limit.h"

#include "common/text/text.h"
#include "common/text/utf8.h"
#include "sheets/cell_reference.h"

namespace kestrin::sheets {

bool FitsInCell(std::string_view text) {
  // UTF-8 never takes fewer bytes than UTF-16 units, so text this short fits without counting.
  if (text.size() <= kMaxCellCharacters) return true;
  if (text.size() > kMaxCellBytes) return false;
  return CountUtf16Units(text) <= kMaxCellCharacters;
}

Failure CellTooLong(const std::string& cell) {
  return Failure{cell + " holds more than " + GroupedCount(kMaxCellCharacters) +
                 " characters (the most a cell may hold)"};
}

Failure CellTooLong(std::uint32_t row, std::uint32_t column) {
  return CellTooLong("cell " + CellReferenceName(row, column));
}

}  // namespace kestrin::sheets
