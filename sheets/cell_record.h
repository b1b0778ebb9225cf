#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheets/sheet.h"

namespace kestrin::sheets {

// Cells written down as bytes, so that a reader running in another process
// can hand them over; replayed into a Sheet with every length checked.
class CellRecord {
 public:
  void NoteRow(std::uint32_t row);
  void AddNumber(std::uint32_t row, std::uint32_t column, double value, bool is_date);
  void AddText(std::uint32_t row, std::uint32_t column, std::string_view text);
  void AddOther(std::uint32_t row, std::uint32_t column, CellKind kind);

  const std::string& bytes() const { return bytes_; }

  // Adds the recorded cells to `sheet`; false when `bytes` is not a whole record.
  static bool ReplayInto(std::string_view bytes, Sheet& sheet);

 private:
  template <typename T>
  void Put(T value);

  std::string bytes_;
};

}  // namespace kestrin::sheets
