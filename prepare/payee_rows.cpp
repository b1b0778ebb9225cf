#include "prepare/payee_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/system/huge_pages.h"
#include "common/text/text.h"
#include "common/text/utf8.h"
#include "prepare/short_copy.h"

namespace kestrin {
void PayeeRows::TextBuffer::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  // Not value-initialised: nothing is filled before it is written.
  std::unique_ptr<char[]> bytes(new char[capacity]);
  PreferHugePages(bytes.get(), capacity);
  if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

void PayeeRows::TextBuffer::CopyFrom(const TextBuffer& other) {
  size_ = 0;
  Reserve(other.size_);
  if (other.size_ > 0) std::memcpy(bytes_.get(), other.bytes_.get(), other.size_);
  size_ = other.size_;
}

PayeeRows::PayeeRows(const PayeeRows& other)
    : limits_(other.limits_), rows_(other.rows_), tin_column_(other.tin_column_) {
  text_.CopyFrom(other.text_);
}

PayeeRows& PayeeRows::operator=(const PayeeRows& other) {
  if (this == &other) return *this;
  limits_ = other.limits_;
  text_.CopyFrom(other.text_);
  rows_ = other.rows_;
  tin_column_ = other.tin_column_;
  return *this;
}

PayeeRows::PayeeRows(ListLimits limits) : limits_(limits) {
  limits_.rows = std::min(limits_.rows, kMaxListRows);  // the passes' tables count on it
  limits_.text_bytes = std::min(limits_.text_bytes, kMaxListTextBytes);
}

bool PayeeRows::Append(const PayeeFields& fields) {
  // Each text on its own: what a loader hands over is nearly always UTF-8
  // already, and is then copied as it is.
  if (!fields.utf8 && !(IsValidUtf8(fields.type) && IsValidUtf8(fields.tin) &&
                        IsValidUtf8(fields.name) && IsValidUtf8(fields.account))) {
    return AppendConverted(fields);
  }
  const std::size_t bytes =
      fields.type.size() + fields.tin.size() + fields.name.size() + fields.account.size();
  if (rows_.size() >= limits_.rows ||
      fields.type.size() > std::numeric_limits<std::uint8_t>::max() ||
      bytes > limits_.text_bytes - text_.size()) {
    return false;
  }
  Row row{};
  row.line = fields.line;
  row.start = static_cast<std::uint32_t>(text_.size());
  row.type_size = static_cast<std::uint8_t>(fields.type.size());
  row.sizes = {static_cast<std::uint32_t>(fields.tin.size()),
               static_cast<std::uint32_t>(fields.name.size()),
               static_cast<std::uint32_t>(fields.account.size())};
  row.tin_was_number = fields.tin_was_number;
  // Into room nearly always reserved, each text copied once.
  char* at = text_.Extend(bytes);
  at = PutText(at, fields.type);
  at = PutText(at, fields.tin);
  at = PutText(at, fields.name);
  PutText(at, fields.account);
  rows_.push_back(row);
  return true;
}

// A row whose texts are not all UTF-8, each such text read as Windows-1252.
bool PayeeRows::AppendConverted(const PayeeFields& fields) {
  const std::string_view texts[4] = {fields.type, fields.tin, fields.name, fields.account};
  std::string converted[4];
  for (std::size_t k = 0; k < 4; ++k) converted[k] = Utf8FromUtf8OrWindows1252(texts[k]);
  PayeeFields utf8 = fields;
  utf8.type = converted[0];
  utf8.tin = converted[1];
  utf8.name = converted[2];
  utf8.account = converted[3];
  utf8.utf8 = true;
  return Append(utf8);
}

std::string PayeeRows::RefusalReason() const {
  if (rows_.size() >= limits_.rows) {
    return "the list has more than " + GroupedCount(limits_.rows) + " rows";
  }
  return "the list holds more than " + ByteSize(limits_.text_bytes) + " of text";
}

void PayeeRows::Reserve(std::size_t rows, std::size_t bytes) {
  ReserveLarge(rows_, rows_.size() + rows);
  text_.Reserve(text_.size() + std::min(bytes, limits_.text_bytes));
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
  // move the tail of the list once per removed row: each run of kept rows
  // between two removed ones moves once, as a block.
  std::size_t write = positions.front();
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const std::size_t kept_from = positions[k] + 1;
    const std::size_t kept_to = k + 1 < positions.size() ? positions[k + 1] : rows_.size();
    if (kept_to > kept_from) {
      std::memmove(&rows_[write], &rows_[kept_from], (kept_to - kept_from) * sizeof(Row));
      write += kept_to - kept_from;
    }
  }
  rows_.resize(write);
  if (rows_.empty()) text_.clear();
}

}  // namespace kestrin
