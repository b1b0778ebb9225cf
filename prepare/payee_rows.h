#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/input/input_limits.h"

namespace kestrin {

// The most rows, and the most bytes of text, one list may hold
// (kMaxListRows, kMaxListTextBytes). Loaders refuse a list past either as they
// read it, so an absurd input costs a bounded amount of memory, and a row's
// place in the text fits 32 bits.
struct ListLimits {
  std::size_t rows = kMaxListRows;             // at most kMaxListRows
  std::size_t text_bytes = kMaxListTextBytes;  // at most kMaxListTextBytes
};

// One row as a loader reads it.
struct PayeeFields {
  std::string_view type = {};  // one character as read (a spreadsheet's: "1", "2" or "3")
  std::string_view tin = {};
  std::string_view name = {};
  std::string_view account = {};  // the payer's own account number; "" when there is none
  std::uint32_t line = 0;         // the row's own number in the list, as its user counts
  bool tin_was_number = false;    // a spreadsheet's number cell, which may have lost leading zeros
  bool utf8 = false;              // the texts are known to be UTF-8: not looked through again
};

// Positions (from 0, in the rows as the running pass sees them) queued for
// removal; each position at most once.
using RowQueue = std::vector<std::uint32_t>;

// The payee rows of one list, in list order. A row's texts lie back to back
// in one buffer and the row keeps where: 24 bytes a row besides its text, so
// a million rows stay small, and removing rows moves only those 24 bytes.
// Texts are UTF-8: a text that is not is read as Windows-1252 when appended.
class PayeeRows {
 public:
  PayeeRows() = default;
  explicit PayeeRows(ListLimits limits);
  PayeeRows(const PayeeRows& other);
  PayeeRows& operator=(const PayeeRows& other);
  PayeeRows(PayeeRows&&) noexcept = default;
  PayeeRows& operator=(PayeeRows&&) noexcept = default;
  ~PayeeRows() = default;

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

  std::string_view type(std::size_t i) const { return Text(i, kType); }
  std::string_view tin(std::size_t i) const { return Text(i, kTin); }
  std::string_view name(std::size_t i) const { return Text(i, kName); }
  std::string_view account(std::size_t i) const { return Text(i, kAccount); }
  // All four texts of row i, from one look at where it lies.
  struct Texts {
    std::string_view type, tin, name, account;
  };
  Texts texts(std::size_t i) const {
    const Row& row = rows_[i];
    const char* at = text_.data() + row.start;
    const Texts texts = {{at, row.type_size},
                         {at + row.type_size, row.sizes[0]},
                         {at + row.type_size + row.sizes[0], row.sizes[1]},
                         {at + row.type_size + row.sizes[0] + row.sizes[1], row.sizes[2]}};
    return texts;
  }
  std::uint32_t line(std::size_t i) const { return rows_[i].line; }
  // Where the row's place in the text is kept, for a pass that fetches it
  // into the cache before it reads the row's texts.
  const void* place(std::size_t i) const { return &rows_[i]; }
  bool tin_was_number(std::size_t i) const { return rows_[i].tin_was_number; }
  // What the name pass noted about row i's name for the name warnings
  // (NameNote bits, prepare/sent_name.h); 0 until it has run.
  std::uint8_t name_notes(std::size_t i) const { return rows_[i].name_notes; }
  void SetNameNotes(std::size_t i, std::uint8_t notes) { rows_[i].name_notes = notes; }

  // Appends a row; false, appending nothing, when it would take the list
  // past its limits (or its type is over 255 bytes, which no character is).
  [[nodiscard]] bool Append(const PayeeFields& fields);
  // Why Append refused a row, as a failure's reason: "the list has more
  // than 10,000,000 rows" or "the list holds more than 512 MiB of text".
  std::string RefusalReason() const;
  // Room for `rows` more rows holding `bytes` more bytes of text.
  void Reserve(std::size_t rows, std::size_t bytes);

  // Writes a cleaned text over row i's own, in place: cleaning never
  // lengthens a UTF-8 text, so the buffer never moves and views of other
  // rows stay valid. A longer text is cut to the old length.
  void ShortenTin(std::size_t i, std::string_view cleaned) { Shorten(i, kTin, cleaned); }
  void ShortenName(std::size_t i, std::string_view cleaned) { Shorten(i, kName, cleaned); }
  void ShortenAccount(std::size_t i, std::string_view cleaned) { Shorten(i, kAccount, cleaned); }

  // Sorts `positions` and removes those rows, keeping the order of the rest.
  void Remove(RowQueue& positions);

  // The spreadsheet column the TINs were read from ("A" unless a header row
  // named another), for what the report tells the clerk to do in the sheet.
  std::string_view tin_column() const { return tin_column_; }
  void set_tin_column(std::string column) { tin_column_ = std::move(column); }

 private:
  enum Field { kType, kTin, kName, kAccount };
  struct Row {
    std::uint32_t line;
    std::uint32_t start;                 // the type's first byte; the other texts follow it
    std::array<std::uint32_t, 3> sizes;  // of the TIN, the name and the account
    std::uint8_t type_size;
    bool tin_was_number;
    std::uint8_t name_notes;
  };
  static_assert(sizeof(Row) == 24);

  std::string_view Text(std::size_t i, Field field) const {
    const Row& row = rows_[i];
    std::size_t at = row.start + row.type_size;
    if (field == kType) return {text_.data() + row.start, row.type_size};
    for (int before = kTin; before < field; ++before) at += row.sizes[before - kTin];
    return {text_.data() + at, row.sizes[field - kTin]};
  }
  void Shorten(std::size_t i, Field field, std::string_view cleaned);
  bool AppendConverted(const PayeeFields& fields);

  // The rows' texts, back to back: room that is written only as rows are
  // appended (a std::string fills what it grows by before it is copied to).
  class TextBuffer {
   public:
    TextBuffer() = default;
    // A buffer moved from is empty, with no room, as a moved-from string is.
    TextBuffer(TextBuffer&& other) noexcept
        : bytes_(std::move(other.bytes_)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    TextBuffer& operator=(TextBuffer&& other) noexcept {
      bytes_ = std::move(other.bytes_);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
      return *this;
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer() = default;

    const char* data() const { return bytes_.get(); }
    char* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void Reserve(std::size_t capacity);
    // Room for `bytes` more at the end, counted in size() from now on.
    char* Extend(std::size_t bytes) {
      if (bytes > capacity_ - size_) Reserve(std::max(size_ + bytes, 2 * capacity_));
      return bytes_.get() + std::exchange(size_, size_ + bytes);
    }
    void clear() { size_ = 0; }
    void CopyFrom(const TextBuffer& other);

   private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
  };

  ListLimits limits_;
  TextBuffer text_;
  std::vector<Row> rows_;
  std::string tin_column_ = "A";
};

}  // namespace kestrin
