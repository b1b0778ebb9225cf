#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/file_system.h"
#include "common/text_encoding.h"
#include "prepare/row_lists.h"

namespace kestrin {

// The service takes at most this many rows in one upload.
inline constexpr std::size_t kMaxTextListRows = 100000;

// The most text room reserved ahead for a list's names; a list that needs
// more grows its room as it is read.
inline constexpr std::size_t kMaxTextListBytesReserved = std::size_t{64} << 20;

// kMaxTextListRows as the report writes it: "100,000".
std::string MaxTextListRowsText();

// Why reading a text list stopped before its end, if it did.
enum class ListStop { kEndOfFile, kBlankLine, kRowLimit };

struct TextListReading {
  std::size_t rows = 0;                  // rows appended
  ListStop stop = ListStop::kEndOfFile;  // kEndOfFile whenever nothing was left unread
  std::size_t blank_line = 0;     // line number (from 1) of the blank line that stopped reading
  std::size_t rows_not_read = 0;  // non-blank lines left after the stop
};

// Appends one row per line of a "TYPE;TIN;NAME;" text list held in `bytes`:
// a UTF-8 byte-order mark is skipped, a CR before each LF dropped, every line
// read whole and trimmed; the first blank line ends the list, and at most
// kMaxTextListRows rows are read. Rows are UTF-8: a line that is not valid
// UTF-8 is read as Windows-1252, as programs on Windows save text.
TextListReading LoadTextList(std::string_view bytes, RowLists& rows);

// The same for the list in the file at `path`, read line by line: memory
// holds the rows read, not the file. A list in UTF-16 or UTF-32 (`encoding`)
// is read as its UTF-8. Says why when the file cannot be read.
std::variant<TextListReading, Failure> LoadTextListFile(
    const std::string& path, RowLists& rows, const FileSystem& fs = RealFileSystem(),
    TextEncoding encoding = TextEncoding::kUtf8OrWindows1252);

}  // namespace kestrin
