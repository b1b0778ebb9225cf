#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sheets/book.h"

namespace kestrin::sheets {

// The value a formula cell held when the workbook was last saved.
struct FormulaResult {
  std::uint32_t row;
  std::uint32_t column;
  CellKind kind;  // kNumber, kText, kBoolean or kError
  double number = 0;
  std::string text;
  bool is_date = false;
};

struct BiffFormulas {
  bool encrypted = false;
  std::vector<FormulaResult> results;  // of the first worksheet
};

// Walks the records of a BIFF8 workbook stream for the cached results of the
// first worksheet's formulas (FORMULA and STRING records) and the cell
// formats that tell which are dates. Every length and offset is checked
// against the stream.
std::variant<BiffFormulas, BookError> ReadBiffFormulas(std::string_view stream);

}  // namespace kestrin::sheets
