#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/input/input_limits.h"

namespace kestrin::sheets {

// A cell holds at most kMaxCellCharacters. Every reader collects a cell's text
// through AppendToCell, so that a cell written or expanded to gigabytes costs
// no more than a cell can hold, and refuses a kept cell past the bound
// (FitsInCell) rather than cutting it.

// Appends `more` to a cell's text, keeping at most one byte more than `most`:
// past that the text is too long however it goes on.
inline void AppendToCell(std::string& text, std::string_view more,
                         std::size_t most = kMaxCellBytes) {
  if (text.size() > most) return;
  text.append(more.substr(0, most + 1 - text.size()));
}

// Appends `count` spaces the same way.
inline void AppendSpacesToCell(std::string& text, std::uint64_t count,
                               std::size_t most = kMaxCellBytes) {
  if (text.size() > most) return;
  text.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, most + 1 - text.size())),
              ' ');
}

// Whether UTF-8 `text` is at most a cell's characters, counted as Excel
// counts them (UTF-16 units).
bool FitsInCell(std::string_view text);

// Why a list is refused whose cell (zero-based row and column) holds more.
Failure CellTooLong(std::uint32_t row, std::uint32_t column);

// The same for a cell named otherwise ("field 2 of line 7").
Failure CellTooLong(const std::string& cell);

}  // namespace kestrin::sheets
