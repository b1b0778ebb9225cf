#include "prepare/text_list.h"

#include <algorithm>

#include "common/text.h"
#include "common/text_fields.h"

namespace kestrin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : rest_(bytes) {}

  // The next line without its LF (and without a CR right before the LF);
  // false at the end of the file.
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t lf = rest_.find('\n');
    if (lf == std::string_view::npos) {
      line = rest_;
      rest_ = {};
    } else {
      line = rest_.substr(0, lf);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      rest_.remove_prefix(lf + 1);
    }
    ++number_;
    return true;
  }

  std::size_t number() const { return number_; }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
};

std::size_t CountNonBlankLines(LineReader& reader) {
  std::size_t count = 0;
  std::string_view line;
  while (reader.Next(line)) {
    if (!Trim(line).empty()) ++count;
  }
  return count;
}

}  // namespace

TextListReading LoadTextList(std::string_view bytes, RowLists& rows) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());

  // Room for every line up front, so the lists never move their strings.
  const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  rows.Reserve(rows.size() + std::min(lines, kMaxTextListRows));

  TextListReading reading;
  LineReader reader(bytes);
  std::string_view line;
  while (reader.Next(line)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
      reading.stop = ListStop::kBlankLine;
      reading.blank_line = reader.number();
      reading.rows_not_read = CountNonBlankLines(reader);
      break;
    }
    LineFields fields = CutLine(trimmed);
    rows.Append(std::move(fields.type), std::move(fields.tin), std::move(fields.name));
    if (++reading.rows == kMaxTextListRows) {
      reading.stop = ListStop::kRowLimit;
      reading.rows_not_read = CountNonBlankLines(reader);
      break;
    }
  }
  if (reading.rows_not_read == 0) reading.stop = ListStop::kEndOfFile;
  return reading;
}

}  // namespace kestrin
