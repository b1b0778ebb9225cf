#include "prepare/text_list.h"

#include <algorithm>
#include <string>

#include "common/line_reader.h"
#include "common/text.h"
#include "common/text_fields.h"
#include "common/utf8.h"

namespace kestrin {
namespace {

std::size_t CountNonBlankLines(std::string_view rest) {
  std::size_t count = 0;
  std::string_view line;
  while (TakeLine(rest, line)) {
    if (!Trim(line).empty()) ++count;
  }
  return count;
}

// The type is the line's first character: a whole character, so that a line
// starting with "É" reports "É" rather than half of it.
void AppendRow(std::string_view line, RowLists& rows) {
  char32_t first;
  const std::size_t length = std::max<std::size_t>(DecodeUtf8(line, 0, first), 1);
  const LineFieldViews fields = CutLineViews(line, std::min(length, line.size()));
  rows.TYPE_LIST.push_back(fields.type);
  rows.TIN_LIST.push_back(fields.tin);
  rows.NAME_LIST.PushBackWithout(fields.name, ';');
}

}  // namespace

std::string MaxTextListRowsText() {
  std::string digits = std::to_string(kMaxTextListRows);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

TextListReading LoadTextList(std::string_view bytes, RowLists& rows) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());

  // Room for every line up front, so the lists are never moved as they grow.
  const std::size_t lines =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  rows.Reserve(std::min(lines, kMaxTextListRows), bytes.size());

  TextListReading reading;
  std::string_view rest = bytes;
  std::string_view line;
  std::size_t number = 0;
  std::string converted;
  while (TakeLine(rest, line)) {
    ++number;
    std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
      reading.stop = ListStop::kBlankLine;
      reading.blank_line = number;
      reading.rows_not_read = CountNonBlankLines(rest);
      break;
    }
    // Each line on its own: a list pasted together from two programs can
    // hold lines of both encodings.
    if (!IsValidUtf8(trimmed)) {
      converted = Utf8FromUtf8OrWindows1252(trimmed);
      trimmed = converted;
    }
    AppendRow(trimmed, rows);
    if (++reading.rows == kMaxTextListRows) {
      reading.stop = ListStop::kRowLimit;
      reading.rows_not_read = CountNonBlankLines(rest);
      break;
    }
  }
  if (reading.rows_not_read == 0) reading.stop = ListStop::kEndOfFile;
  return reading;
}

}  // namespace kestrin
