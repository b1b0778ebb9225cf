#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrin {

// What one list or results file may hold, and so what reading it may cost. Files
// come from anyone, so each bound sits far above what any real list needs and is
// checked where the bytes are counted: a small file that claims or expands to
// gigabytes is refused at once, and a refusal names the bound it hit. README's
// "Limits" paragraph tells users the same figures.

// A file read from disk (a list, a workbook, a results file).
inline constexpr std::uint64_t kMaxInputBytes = std::uint64_t{1} << 30;

// A payee list: its rows (one a line, blank lines aside) and their text. Ten
// million rows of 50 bytes each are a hundred upload files; held with their
// rows they take under a gigabyte.
inline constexpr std::size_t kMaxListRows = 10'000'000;
inline constexpr std::size_t kMaxListTextBytes = std::size_t{512} << 20;

// A line of a text list or a results file. A real line is a row of four short
// fields; a longer one is read whole, up to this.
inline constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;

// A sheet, as Excel's: its rows (and a .csv list's lines, a web page table's
// rows) and columns.
inline constexpr std::uint32_t kMaxSheetRows = 1'048'576;
inline constexpr std::uint32_t kMaxSheetColumns = 16'384;
// LibreOffice's largest sheets have sixteen times Excel's rows.
inline constexpr std::uint32_t kMaxOdsRows = 16'777'216;

// The text of the cells a sheet's reader keeps (the TIN, name and account
// columns): a workbook's rows' text is then copied into the list's, so such a
// sheet costs twice this (a .csv's rows go straight into the list, once). A
// sheet of Excel's million rows holds under a tenth of it.
inline constexpr std::size_t kMaxSheetTextBytes = std::size_t{256} << 20;

// An .xls workbook stream, which is read whole: Excel 97-2003 sheets hold
// 65,536 rows, and their files stay far below this.
inline constexpr std::uint64_t kMaxXlsStreamBytes = std::uint64_t{512} << 20;
// An .xls workbook's table of shared strings.
inline constexpr std::uint32_t kMaxXlsSharedStrings = 16'777'216;

// A cell's text, as Excel holds it: 32,767 characters (UTF-16 units). As
// UTF-8 that is at most three bytes a unit.
inline constexpr std::size_t kMaxCellCharacters = 32'767;
inline constexpr std::size_t kMaxCellBytes = 3 * kMaxCellCharacters;

// One token of a workbook part's XML: a tag with its attributes, or a text
// between two tags. Room for a full cell however its characters are written
// (a character reference is up to ten bytes).
inline constexpr std::size_t kMaxXmlTokenBytes = std::size_t{1} << 20;

// What a workbook expands to once inflated or decrypted: each part of its
// package, and all the parts read together.
inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;

// A web page saved as a workbook, as UTF-8: a list of the service's 100,000
// rows is a few dozen megabytes even as a verbose page, and the parser holds a
// few times the page while it reads it.
inline constexpr std::uint64_t kMaxPageBytes = std::uint64_t{128} << 20;

}  // namespace kestrin
