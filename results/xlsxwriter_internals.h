#pragma once

#include <cstdint>

struct lxw_worksheet;

namespace kestrin {

// The only places that reach past libxlsxwriter's public API, each for a need
// that API has no call for. They are checked against the library version at
// build time (see the .cpp), so an upgrade breaks the build here rather than
// the workbooks silently.

// Turns the text cell just written at (`row`, `column`) into an empty text:
// the public calls drop an empty string instead of writing a text cell, yet
// the TIN and name cells are text even when empty. Works only on a sheet in
// constant-memory mode whose current row holds that cell as inline text;
// returns false (and changes nothing) otherwise.
bool MakeEmptyTextCell(lxw_worksheet* sheet, std::uint32_t row, std::uint16_t column);

// Whether a write to the sheet's temporary file failed (a full disk): the
// library does not check those writes and would save a truncated sheet as a
// success. Sets errno to the cause when it knows one.
bool SheetScratchFailed(lxw_worksheet* sheet);

}  // namespace kestrin
