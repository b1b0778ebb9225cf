#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/header_words.h"
#include "sheets/sheet.h"

namespace kestrin {

// The header row is looked for in a sheet's first this many rows: above it
// an export may put a title, a date, or nothing.
inline constexpr std::uint32_t kHeaderRowsLookedAt = 10;

inline constexpr std::uint32_t kNoColumn = std::numeric_limits<std::uint32_t>::max();

// One column read, and its header cell's text ("" without a header row).
struct ListColumn {
  std::uint32_t index = kNoColumn;  // from 0: column A is 0
  std::string header;
  bool found() const { return index != kNoColumn; }
};

// How a sheet's rows are read, and why.
enum class ListReading : std::uint8_t {
  // By position: column A the TIN, column B the name, column C the account
  // number under an "Account..." header, below the header row 1. So is every
  // sheet whose header names no TIN or name column, or names one twice.
  kByPosition,
  // By the columns the header row names, below it.
  kByHeader,
  // By position from row 1, which holds a payee: there is no header row.
  kNoHeader,
};

// Where a sheet's payee fields are (FindListColumns).
struct ListColumns {
  ListReading reading = ListReading::kByPosition;
  std::uint32_t header_row = 0;  // from 0; the payees start below it (not for kNoHeader)
  ListColumn tin{0, {}};
  ListColumn name{1, {}};  // not found when the name is in parts
  ListColumn first_name, middle_name, last_name;
  ListColumn type;
  ListColumn account;
  // "2" when the TIN column is headed SSN or ITIN alone, "1" when headed EIN
  // or FEIN alone; "" otherwise.
  std::string tin_type;
  // Why a header row that names a TIN and a name column was not followed:
  // "row 1 names two name columns, B (Vendor) and E (Company)"; "" when none
  // was passed over.
  std::string header_not_followed;

  // The row the payees start in, from 0.
  std::uint32_t first_payee_row() const {
    return reading == ListReading::kNoHeader ? 0 : header_row + 1;
  }
  // The columns the rows are read from, in order, each once.
  std::vector<std::uint32_t> ColumnsRead() const;
};

// Reads where a sheet's payee fields are from its first kHeaderRowsLookedAt
// rows: the first of them whose cells name a TIN and a name column
// (MeaningOfHeader; a "Last Name" and a "First Name" column name a name) is
// the header row, and the rows below it are read by the columns it names,
// unless two of its columns name one field; then, and when no row names both,
// by position. A first row that holds a TIN (nine digits, 12-3456789 or
// 123-45-6789; a number of seven or eight digits, whose leading zeros the
// spreadsheet dropped) and a text, and no header, is a payee (kNoHeader).
ListColumns FindListColumns(const sheets::Sheet& sheet);

// A column as the spreadsheet names it: 0 is "A", 25 "Z", 26 "AA".
std::string ColumnLetters(std::uint32_t index);

// What the reading says for the summaries and the report's header block:
// "Columns read: TIN from C (Tax ID), name from B (Vendor Name), account from
// A (Vendor ID)" when they are not A and B below row 1; "Header row: row 3
// (rows 1 to 2 above it passed over)"; "No header row: row 1 read as a
// payee". Nothing for a sheet read as every sheet was read by position.
std::vector<std::string> DescribeColumns(const ListColumns& columns);

// Why the header row was not followed, for the summaries only (the report is
// as it would be for any sheet read by position): "Header row not followed:
// row 1 names two name columns, B (Vendor) and E (Company); TIN read from A,
// name from B"; "" when it was, or there was none.
std::string DescribeHeaderNotFollowed(const ListColumns& columns);

// The name columns, for messages: "column B", "columns B, C and A".
std::string NameColumnsText(const ListColumns& columns);

}  // namespace kestrin
