/*
 * Converts between letter-and-digit references and zero-based indexes, reading the letters as base
 * 26 with digits 1 to 26 and no zero.
 */
#include "sheets/cell_reference.h"

#include "sheets/sheet.h"
#include "sheets/unsigned_text.h"

namespace kestrin::sheets {

bool ParseCellReference(std::string_view reference, std::uint32_t* row, std::uint32_t* column) {
  std::uint32_t col = 0;
  std::size_t at = 0;
  for (; at < reference.size(); ++at) {
    const char c = reference[at];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper < 'A' || upper > 'Z') break;
    col = col * 26 + static_cast<std::uint32_t>(upper - 'A' + 1);
    // Checked at each letter, so a long run of letters cannot overflow col.
    if (col > kMaxColumns) return false;
  }
  std::uint32_t r = 0;
  if (col == 0 || !ParseUnsigned(reference.substr(at), &r) || r == 0 || r > kMaxRows) return false;
  *column = col - 1;
  *row = r - 1;
  return true;
}

std::string CellReferenceName(std::uint32_t row, std::uint32_t column) {
  std::string letters;
  // Column 27 starts as c = 28, giving B, then c = 1, giving A in front: "AB".
  for (std::uint64_t c = std::uint64_t{column} + 1; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters + std::to_string(std::uint64_t{row} + 1);
}

}  // namespace kestrin::sheets
