#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/input/input_file.h"
#include "common/message_sink.h"
#include "common/text/text_encoding.h"
#include "prepare/payee_rows.h"

namespace kestrin {

// The most text room reserved ahead for a list's rows; a list that needs
// more grows its room as it is read.
inline constexpr std::size_t kMaxTextListBytesReserved = std::size_t{64} << 20;

struct TextListReading {
  std::size_t rows = 0;  // rows appended: one per line that is not blank
  // Rows whose line has the list's shape, TYPE;TIN;NAME;: two ";" after its
  // first character.
  std::size_t shaped_rows = 0;
  // ',' or '\t' when the first line that is not blank holds one (a comma
  // first), else 0: what a list of another kind separates its fields with.
  char first_line_separator = 0;
  // Rows whose line ends in a result code, one digit 0 to 8 after the name
  // or after an account number: the lines of the service's results file.
  std::size_t result_rows = 0;
  std::size_t blank_lines = 0;  // skipped
  bool too_large = false;       // a row did not fit the row list (PayeeRows::Append)
};

// Appends one row per line of a "TYPE;TIN;NAME;ACCOUNT" text list held in
// `bytes`: a UTF-8 byte-order mark is skipped, a CR before each LF dropped,
// every line read whole and trimmed, and a blank line skipped. Each row keeps
// its line's number, from 1, blank lines counted. The name ends at the third
// ";", the optional account number (trimmed) at the fourth. Rows are UTF-8:
// a line that is not valid UTF-8 is read as Windows-1252, as programs on
// Windows save text.
TextListReading LoadTextList(std::string_view bytes, PayeeRows& rows);

// Why a list so read is not a payee list, as a failure's reason: it has no
// rows, every line ends in a result code (the service's results file), or
// not one line has the list's shape. Nothing when it is one.
std::optional<std::string> NotAListReason(const TextListReading& reading);

// The same for the list in `file`, read line by line: memory holds the rows
// read, not the file. A list in UTF-16 or UTF-32 (`encoding`) is read as its
// UTF-8. Says why, naming the file, when the file cannot be read, is not a
// payee list or its rows do not fit a row list. Every kProgressEvery lines it
// tells `progress` the rows and the file's bytes read and stops with
// Cancellation() when the user asked it to.
std::variant<TextListReading, Failure> LoadTextListFile(
    const InputFile& file, PayeeRows& rows,
    TextEncoding encoding = TextEncoding::kUtf8OrWindows1252,
    ProgressSink& progress = NoProgress());

}  // namespace kestrin
