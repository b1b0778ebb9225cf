#pragma once

struct lxw_worksheet;

namespace kestrin {

// The one place that reaches past libxlsxwriter's public API: in
// constant-memory mode the library writes each row to a temporary file and
// never checks those writes, so a full disk would be saved as a truncated
// sheet and reported as a success. The fields it reads are checked against
// the library version at build time (see the .cpp), so an upgrade breaks the
// build here rather than the workbooks silently.

// Whether a write to the sheet's temporary file failed. Sets errno to the
// cause when it knows one.
bool SheetScratchFailed(lxw_worksheet* sheet);

}  // namespace kestrin
