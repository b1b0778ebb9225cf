#include "prepare/text_list.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/input/line_reader.h"
#include "common/text/text.h"
#include "common/text/text_fields.h"
#include "common/text/utf8.h"

namespace kestrin {
namespace {

// Whether a line holds two ";" after its type.
bool HasListShape(const LineSeparators& separators) { return separators.count >= 2; }

// Whether a line ends in a field of one digit 0 to 8 after the name
// ("1;101010101;ACME;0") or after an account number ("...;ACME;A7;0"), as
// the service's results file has each line.
bool EndsInResultCode(std::string_view line, const LineSeparators& separators) {
  if (separators.count < 3 || separators.count > 4) return false;
  std::string_view code = line.substr(separators.at[separators.count - 1] + 1);
  if (code.empty()) return false;  // a list's line ends in ";": most lines
  code = Trim(code);
  return code.size() == 1 && code[0] >= '0' && code[0] <= '8';
}

char SeparatorOf(std::string_view line) {
  if (line.find(',') != std::string_view::npos) return ',';
  if (line.find('\t') != std::string_view::npos) return '\t';
  return 0;
}

// Appends the row of one trimmed, UTF-8 line. The type is the line's first
// character: a whole character, so that a line starting with "É" reports "É"
// rather than half of it. A name's ";" (of a line without a second one) are
// dropped in `name`, a buffer kept from row to row.
// `separators` are the line's (FindLineSeparators after its type), found
// once for its shape and its fields.
bool AppendRow(std::string_view line, std::size_t type_length, const LineSeparators& separators,
               std::size_t number, std::string& name, TextListReading& reading, PayeeRows& rows) {
  if (HasListShape(separators)) ++reading.shaped_rows;
  if (EndsInResultCode(line, separators)) ++reading.result_rows;
  const LineFieldViews fields = CutLineViews(line, type_length, separators);
  std::string_view kept = fields.name;
  // Only a name cut from a line without a second ";" can hold one.
  if (separators.count == 1) {
    name.assign(kept);
    std::erase(name, ';');
    kept = name;
  }
  return rows.Append({.type = fields.type,
                      .tin = fields.tin,
                      .name = kept,
                      .account = fields.account.empty() ? fields.account : Trim(fields.account),
                      .line = static_cast<std::uint32_t>(number),
                      .utf8 = true});  // the whole line is
}

// The list's rows from `next_line` (a callable that gives the next line and
// its separators, FindLineSeparators of it, and returns false at the end), by
// the rules of LoadTextList.
template <typename NextLine>
TextListReading LoadLines(NextLine&& next_line, PayeeRows& rows) {
  TextListReading reading;
  std::string_view line;
  LineSeparators separators;
  std::size_t number = 0;
  std::string converted;
  std::string name;
  while (next_line(line, separators)) {
    std::string_view trimmed = line;
    if (++number == 1 && line.starts_with(kUtf8ByteOrderMark)) {
      trimmed.remove_prefix(kUtf8ByteOrderMark.size());
    }
    // Most lines have nothing to trim, told without a call.
    if (trimmed.empty() || IsWhiteSpace(trimmed.front()) || IsWhiteSpace(trimmed.back())) {
      trimmed = Trim(trimmed);
    }
    if (trimmed.empty()) {  // skipped, but counted: the next line keeps its number
      ++reading.blank_lines;
      continue;
    }
    // The separators came with the line, and most lines are ASCII with
    // nothing to trim, so they are its fields'; any other line is looked at
    // again once it is trimmed and UTF-8 (each line on its own: a list pasted
    // together from two programs can hold lines of both encodings), its type
    // a whole character.
    if (trimmed.size() != line.size()) separators = FindLineSeparators(trimmed);
    std::size_t type_length = 1;
    if (!separators.ascii) {
      if (!IsValidUtf8(trimmed)) {
        // Read as Windows-1252, into a buffer kept from line to line.
        converted.clear();
        for (const char b : trimmed) {
          AppendUtf8(converted, Windows1252Character(static_cast<std::uint8_t>(b)));
        }
        trimmed = converted;
      }
      char32_t first;
      type_length =
          std::min(std::max<std::size_t>(DecodeUtf8(trimmed, 0, first), 1), trimmed.size());
      separators = FindLineSeparators(trimmed, type_length);
    }
    if (reading.rows == 0) reading.first_line_separator = SeparatorOf(trimmed);
    if (!AppendRow(trimmed, type_length, separators, number, name, reading, rows)) {
      reading.too_large = true;
      break;
    }
    ++reading.rows;
  }
  return reading;
}

}  // namespace

std::optional<std::string> NotAListReason(const TextListReading& reading) {
  if (reading.rows == 0) return "the list holds no payee lines (the file is empty or blank)";
  if (reading.result_rows == reading.rows) {
    return "it looks like the service's results file: use Convert";
  }
  if (reading.shaped_rows > 0) return std::nullopt;
  switch (reading.first_line_separator) {
    case ',':
      return "it looks like a .csv file (its fields are separated by commas, not \";\")";
    case '\t':
      return "it looks like a .csv file (its fields are separated by tabs, not \";\")";
    default:
      return "no line has the form TYPE;TIN;NAME;";
  }
}

TextListReading LoadTextList(std::string_view bytes, PayeeRows& rows) {
  // Room for every line up front, so the rows are never moved as they grow.
  const std::size_t lines =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  rows.Reserve(std::min(lines, kMaxListRows), bytes.size());
  return LoadLines(
      [&](std::string_view& line, LineSeparators& separators) {
        if (!TakeLine(bytes, line)) return false;
        separators = FindLineSeparators(line);
        return true;
      },
      rows);
}

std::variant<TextListReading, Failure> LoadTextListFile(const InputFile& file, PayeeRows& rows,
                                                        TextEncoding encoding,
                                                        ProgressSink& progress) {
  const std::string& path = file.path();
  auto opened = LineReader::Over(file, path, encoding);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  LineReader& reader = std::get<LineReader>(opened);
  // Room for the rows a list of this size holds, a line being at least a
  // dozen bytes, so the rows are rarely moved as they grow; untouched room
  // costs no memory.
  const std::uint64_t size = reader.size();
  constexpr std::uint64_t kShortestLine = 12;
  rows.Reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(size / kShortestLine + 1, kMaxListRows)),
      static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxTextListBytesReserved)));
  std::size_t lines = 0;
  bool cancelled = false;
  TextListReading reading = LoadLines(
      [&](std::string_view& line, LineSeparators& separators) {
        if (++lines % kProgressEvery == 0) {
          progress.RowsDone(rows.size());
          progress.InputRead(reader.position(), size);
          if (progress.CancelRequested()) {
            cancelled = true;
            return false;
          }
        }
        return reader.Next(line, separators);
      },
      rows);
  if (cancelled) return Cancellation();
  if (reader.failure()) return *reader.failure();
  if (reading.too_large) return FileFailure("read", path, rows.RefusalReason());
  if (auto reason = NotAListReason(reading)) return FileFailure("prepare", path, *reason);
  return reading;
}

}  // namespace kestrin
