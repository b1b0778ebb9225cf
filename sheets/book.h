#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "common/failure.h"
#include "common/input/input_limits.h"
#include "sheets/sheet.h"

namespace kestrin {
class PasswordPrompt;
class ProgressSink;
}  // namespace kestrin

namespace kestrin::sheets {

// A reader says why it could not read a workbook as a Failure whose message
// is the reason alone, e.g. "the workbook is encrypted (password protected)";
// the caller names the file.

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
};

// Tells `options.progress` that `done` of `total` (bytes, or records) of the
// workbook are read; Cancellation() when the user asked the job to stop.
std::optional<Failure> TellRead(const LoadOptions& options, std::uint64_t done,
                                std::uint64_t total);

// A loaded workbook: its first sheet and its date system.
class Book {
 public:
  explicit Book(LoadOptions options) : options_(options) {}
  virtual ~Book() = default;
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  // Reads the workbook at `path`; says why when it cannot.
  virtual std::optional<Failure> Load(const std::string& path) = 0;

  // The sheet at `index`, or null; only the first sheet is read.
  const Sheet* GetSheet(int index) const;

  // The calendar day of a cell's number in the workbook's date system; false
  // for a number no calendar day stands for.
  bool SplitDate(double value, int* year, int* month, int* day) const;

  bool uses_1904_dates() const { return date_1904_; }

 protected:
  LoadOptions options_;
  std::optional<Sheet> first_sheet_;
  bool date_1904_ = false;
};

// The reason alone from a failure that names the file.
Failure ReasonAlone(const Failure& failure, const std::string& path);

// A new book of the kind the file's content is (IdentifyFile), loaded; or
// why it could not be. Text, whatever its name, is read as a .csv list.
std::variant<std::unique_ptr<Book>, Failure> OpenBook(const std::string& path,
                                                      const LoadOptions& options = {});

struct FileContent;

// The same for a file whose content is already told. Text is read with
// `separator` between its fields, or when 0 the one its first line shows.
std::variant<std::unique_ptr<Book>, Failure> OpenBookAs(const std::string& path,
                                                        const FileContent& content,
                                                        const LoadOptions& options,
                                                        char separator = 0);

}  // namespace kestrin::sheets
