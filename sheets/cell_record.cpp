/*
 * Packs calls meant for a Sheet into one byte string and plays them back later in the same order.
 * Each entry is a tag, a row and, except for a bare row, a column and a value, with no padding and
 * in the machine's own byte order. The writers and ReplayInto must agree on field order and
 * widths, since nothing in the bytes describes them.
 */
#include "sheets/cell_record.h"

#include <cstring>

namespace kestrin::sheets {
namespace {

// The char base keeps a tag at one byte, which is what ReplayInto reads back.
enum Tag : char { kRow = 'R', kNumber = 'N', kText = 'T', kOther = 'O' };

class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  template <typename T>
  bool Get(T& value) {
    if (rest_.size() < sizeof value) return false;
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return true;
  }
  // The text is a view into the bytes being read, not a copy.
  bool GetText(std::uint32_t length, std::string_view& text) {
    if (rest_.size() < length) return false;
    text = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return true;
  }
  bool empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace

template <typename T>
void CellRecord::Put(T value) {
  bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void CellRecord::NoteRow(std::uint32_t row) {
  Put(kRow);
  Put(row);
}

void CellRecord::AddNumber(std::uint32_t row, std::uint32_t column, double value, bool is_date) {
  Put(kNumber);
  Put(row);
  Put(column);
  Put(value);
  Put(static_cast<std::uint8_t>(is_date));
}

void CellRecord::AddText(std::uint32_t row, std::uint32_t column, std::string_view text) {
  Put(kText);
  Put(row);
  Put(column);
  Put(static_cast<std::uint32_t>(text.size()));
  bytes_ += text;
}

void CellRecord::AddOther(std::uint32_t row, std::uint32_t column, CellKind kind) {
  Put(kOther);
  Put(row);
  Put(column);
  Put(static_cast<std::uint8_t>(kind));
}

// Returns false at the first malformed entry, but entries before it are already in the sheet.
bool CellRecord::ReplayInto(std::string_view bytes, Sheet& sheet) {
  Reader in(bytes);
  while (!in.empty()) {
    char tag = 0;
    std::uint32_t row = 0, column = 0;
    if (!in.Get(tag) || !in.Get(row) || row >= kMaxRows) return false;
    if (tag == kRow) {
      sheet.NoteRow(row);
      continue;
    }
    if (!in.Get(column) || column >= kMaxColumns) return false;
    switch (tag) {
      case kNumber: {
        double value = 0;
        std::uint8_t is_date = 0;
        if (!in.Get(value) || !in.Get(is_date)) return false;
        sheet.AddNumber(row, column, value, is_date != 0);
        break;
      }
      case kText: {
        std::uint32_t length = 0;
        std::string_view text;
        if (!in.Get(length) || !in.GetText(length, text)) return false;
        sheet.AddText(row, column, text);
        break;
      }
      case kOther: {
        std::uint8_t kind = 0;
        // Checked before the cast, so a number above kBlank never becomes a CellKind.
        if (!in.Get(kind) || kind > static_cast<std::uint8_t>(CellKind::kBlank)) return false;
        sheet.AddOther(row, column, static_cast<CellKind>(kind));
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace kestrin::sheets
