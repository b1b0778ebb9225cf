#include "prepare/text_list.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/line_reader.h"
#include "common/text.h"
#include "common/text_fields.h"
#include "common/utf8.h"

namespace kestrin {
namespace {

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

namespace {

// The list's rows from `next_line` (a callable that gives the next line and
// returns false at the end), by the rules of LoadTextList.
template <typename NextLine>
TextListReading LoadLines(NextLine&& next_line, RowLists& rows) {
  TextListReading reading;
  std::string_view line;
  std::size_t number = 0;
  std::string converted;
  const auto count_rest = [&] {
    std::size_t count = 0;
    while (next_line(line)) {
      if (!Trim(line).empty()) ++count;
    }
    return count;
  };
  while (next_line(line)) {
    if (++number == 1 && line.starts_with(kUtf8ByteOrderMark)) {
      line.remove_prefix(kUtf8ByteOrderMark.size());
    }
    std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
      reading.stop = ListStop::kBlankLine;
      reading.blank_line = number;
      reading.rows_not_read = count_rest();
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
      reading.rows_not_read = count_rest();
      break;
    }
  }
  if (reading.rows_not_read == 0) reading.stop = ListStop::kEndOfFile;
  return reading;
}

}  // namespace

TextListReading LoadTextList(std::string_view bytes, RowLists& rows) {
  // Room for every line up front, so the lists are never moved as they grow.
  const std::size_t lines =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  rows.Reserve(std::min(lines, kMaxTextListRows), bytes.size());
  return LoadLines([&](std::string_view& line) { return TakeLine(bytes, line); }, rows);
}

std::variant<TextListReading, Failure> LoadTextListFile(const std::string& path, RowLists& rows,
                                                        const FileSystem& fs,
                                                        TextEncoding encoding) {
  auto opened = LineReader::Open(path, fs, encoding);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  LineReader& reader = std::get<LineReader>(opened);
  // Room for the rows a list of this size holds, a line being at least a
  // dozen bytes, so the lists are rarely moved as they grow; untouched room
  // costs no memory.
  const std::uint64_t size = reader.size();
  constexpr std::uint64_t kShortestLine = 12;
  rows.Reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(size / kShortestLine + 1, kMaxTextListRows)),
      static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxTextListBytesReserved)));
  TextListReading reading =
      LoadLines([&](std::string_view& line) { return reader.Next(line); }, rows);
  if (reader.failure()) return *reader.failure();
  return reading;
}

}  // namespace kestrin
