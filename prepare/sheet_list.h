#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/input/input_file.h"
#include "common/message_sink.h"
#include "common/secrets/password_prompt.h"
#include "prepare/list_columns.h"
#include "prepare/payee_rows.h"
#include "sheets/book.h"
#include "sheets/file_content.h"
#include "sheets/read_book.h"

namespace kestrin {

struct SheetListReading {
  // Rows whose TIN, name and account cells are all empty (or white space):
  // skipped, as a text list's blank lines are, whatever formatting they have.
  std::size_t blank_rows = 0;
  // The columns read, and the row the payees start in.
  ListColumns columns;
};

// Appends one row per sheet row of the first sheet of the workbook `file`
// holds, read by `reader` (IdentifyContent told `content` of it; a .csv's
// fields separated by `separator`, or when 0 by the one its first line
// shows), below its header row, with the row's number as the spreadsheet
// shows it, by the columns FindListColumns finds: those the header row names
// (the TIN, the name or the words of its parts joined as "FIRST [MIDDLE]
// LAST", the TIN type, the account number), or else column A as the TIN,
// column B as the name and column C as the account number when its header
// names it (IsAccountHeader), below row 1 or from row 1 when that is a
// payee. Rows above the header row and blank rows are skipped. A row's type
// is its type cell's (TinTypeOfCell), else the one the TIN's header gives,
// else the one its TIN's hyphens give (TinTypeFromDashes); its TIN is cleaned
// by CleanSheetTin (prepare/tin_cleaning.h). Says why, naming
// the file, when the workbook cannot be read, holds no row below its header
// but blank ones or its rows do not fit a row list. A password-protected
// workbook's password is asked of `passwords` (none: it is refused). Every
// kProgressEvery rows it tells `progress` the rows taken, and it stops with
// Cancellation() when the user asked it to. A .csv list is streamed
// (sheets::ReadCsvRows): its rows go into `rows` as they are parsed, and
// neither its sheet nor its text is held; the rows are those its sheet
// would give.
std::variant<SheetListReading, Failure> LoadSheetList(const InputFile& file,
                                                      const sheets::FileContent& content,
                                                      sheets::BookReader reader, char separator,
                                                      PayeeRows& rows,
                                                      PasswordPrompt* passwords = nullptr,
                                                      ProgressSink& progress = NoProgress());

// The rows of a loaded workbook's first sheet by `columns`, as LoadSheetList
// appends them (it reads the sheet keeping only those columns below its
// first rows; a sheet holding every column gives the same rows). Says why,
// without naming the file, when they are none or do not fit a row list.
std::variant<SheetListReading, Failure> ReadSheetRows(const sheets::Book& book,
                                                      const ListColumns& columns, PayeeRows& rows,
                                                      ProgressSink& progress = NoProgress());

// A cell as text: a whole number as its digits (the full digits however
// large), a number with a fraction as written out ("263917827.5", the
// shortest text that reads back as the same number), a date as
// month/day/year ("3/5/2024"), a text as it is, anything else empty.
std::string ReadCellText(const sheets::Book& book, const sheets::Sheet& sheet, std::uint32_t row,
                         std::uint32_t column);

}  // namespace kestrin
