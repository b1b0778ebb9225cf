#include "prepare/payee_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/text/text.h"
#include "common/text/utf8.h"

namespace kestrin {

PayeeRows::PayeeRows(ListLimits limits) : limits_(limits) {
  limits_.text_bytes = std::min(limits_.text_bytes, kMaxListTextBytes);
}

bool PayeeRows::Append(const PayeeFields& fields) {
  // Each text on its own: what a loader hands over is nearly always UTF-8
  // already, and is then copied as it is.
  std::string converted[4];
  std::string_view texts[4] = {fields.type, fields.tin, fields.name, fields.account};
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    if (!fields.utf8 && !IsValidUtf8(texts[k])) {
      converted[k] = Utf8FromUtf8OrWindows1252(texts[k]);
      texts[k] = converted[k];
    }
    bytes += texts[k].size();
  }
  if (rows_.size() >= limits_.rows || texts[0].size() > std::numeric_limits<std::uint8_t>::max() ||
      bytes > limits_.text_bytes - text_.size()) {
    return false;
  }
  Row row{};
  row.line = fields.line;
  row.start = static_cast<std::uint32_t>(text_.size());
  row.type_size = static_cast<std::uint8_t>(texts[0].size());
  for (std::size_t k = 1; k < 4; ++k)
    row.sizes[k - 1] = static_cast<std::uint32_t>(texts[k].size());
  row.tin_was_number = fields.tin_was_number;
  for (const std::string_view text : texts) text_ += text;
  rows_.push_back(row);
  return true;
}

std::string PayeeRows::RefusalReason() const {
  if (rows_.size() >= limits_.rows) {
    return "the list has more than " + GroupedCount(limits_.rows) + " rows";
  }
  return "the list holds more than " + ByteSize(limits_.text_bytes) + " of text";
}

void PayeeRows::Reserve(std::size_t rows, std::size_t bytes) {
  rows_.reserve(rows_.size() + rows);
  text_.reserve(text_.size() + std::min(bytes, limits_.text_bytes));
}

void PayeeRows::Shorten(std::size_t i, Field field, std::string_view cleaned) {
  const std::string_view old = Text(i, field);
  const std::size_t size = std::min(cleaned.size(), old.size());
  char* at = text_.data() + (old.data() - text_.data());
  // memmove: the cleaned text may be a part of the old one.
  if (size > 0) std::memmove(at, cleaned.data(), size);
  // The texts after this one in the row move up behind it.
  const Row& row = rows_[i];
  const char* row_end =
      text_.data() + row.start + row.type_size + row.sizes[0] + row.sizes[1] + row.sizes[2];
  const char* rest = old.data() + old.size();
  if (size < old.size() && rest < row_end) {
    std::memmove(at + size, rest, static_cast<std::size_t>(row_end - rest));
  }
  rows_[i].sizes[static_cast<std::size_t>(field) - 1] = static_cast<std::uint32_t>(size);
}

void PayeeRows::Remove(RowQueue& positions) {
  if (positions.empty()) return;
  std::sort(positions.begin(), positions.end());
  // One stable compaction instead of erasing rows one by one, which would
  // move the tail of the list once per removed row.
  std::size_t write = positions.front();
  auto removal = positions.begin();
  for (std::size_t read = write; read < rows_.size(); ++read) {
    if (removal != positions.end() && *removal == read) {
      ++removal;
      continue;
    }
    rows_[write++] = rows_[read];
  }
  rows_.resize(write);
  if (rows_.empty()) text_.clear();
}

}  // namespace kestrin
