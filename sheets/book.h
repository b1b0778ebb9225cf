#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "common/failure.h"
#include "common/input/byte_source.h"
#include "common/input/input_limits.h"
#include "sheets/sheet.h"

namespace kestrin {
class PasswordPrompt;
class ProgressSink;
}  // namespace kestrin

namespace kestrin::sheets {

// A reader is handed the workbook's bytes, never its path, and says why it
// could not read them as a Failure of the reason alone, e.g. "the workbook is
// encrypted (password protected)"; the caller names the file.

// Bounds on what one workbook may cost to read. A workbook is untrusted
// input: a small file can claim or expand to gigabytes.
struct LoadOptions {
  // Cells right of this many columns are counted for the end row but not kept.
  std::uint32_t columns = kMaxColumns;
  // Which of those the rows below the sheet's first ones keep; none: all.
  const ColumnChoice* column_choice = nullptr;
  std::uint64_t max_part_bytes = kMaxPartBytes;
  std::uint64_t max_total_bytes = kMaxPackageBytes;
  // The most text the kept cells may hold together.
  std::uint64_t max_text_bytes = kMaxSheetTextBytes;
  // Asked for the password of a protected workbook (after Excel's default
  // one); none: such a workbook is refused as encrypted.
  PasswordPrompt* passwords = nullptr;
  // The most rounds of hashing a workbook's encryption may ask for to turn a
  // password into its key. Excel asks for 100,000; ten million take a few
  // seconds, and more are a damaged or hostile file.
  std::uint64_t max_key_rounds = 10'000'000;
  // Hears how much of the workbook is read, and may stop the reading
  // (Cancellation()); none: the reading runs to its end.
  ProgressSink* progress = nullptr;
  // The workbook's path, as the password prompt names it.
  std::string path = {};
};

// Tells `options.progress` that `done` of `total` (bytes, or records) of the
// workbook are read; Cancellation() when the user asked the job to stop.
std::optional<Failure> TellRead(const LoadOptions& options, std::uint64_t done,
                                std::uint64_t total);

// A loaded workbook: its first sheet and its date system.
class Book {
 public:
  explicit Book(LoadOptions options) : options_(std::move(options)) {}
  virtual ~Book() = default;
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  // Reads the workbook whose bytes `source` holds; says why when it cannot.
  virtual std::optional<Failure> Load(const ByteSource& source) = 0;

  // The sheet at `index`, or null; only the first sheet is read.
  const Sheet* GetSheet(int index) const;
  Sheet* GetSheet(int index);

  // The calendar day of a cell's number in the workbook's date system; false
  // for a number no calendar day stands for.
  bool SplitDate(double value, int* year, int* month, int* day) const;

  bool uses_1904_dates() const { return date_1904_; }

 protected:
  LoadOptions options_;
  std::optional<Sheet> first_sheet_;
  bool date_1904_ = false;
};

}  // namespace kestrin::sheets
