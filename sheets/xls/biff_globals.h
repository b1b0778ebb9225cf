#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/failure.h"
#include "common/input/input_limits.h"
#include "sheets/text_pool.h"
#include "sheets/xls/biff_records.h"
#include "sheets/xls/biff_text.h"

namespace kestrin::sheets {

// What the records of a BIFF workbook that hold no cells say about it: its
// date system, the code page of its byte strings, which cell formats show
// dates, its shared strings and where its sheets start. BIFF5-8 workbooks
// give them before their sheets; BIFF2-4 files among their cells.
class BiffGlobals {
 public:
  explicit BiffGlobals(BiffVersion version) : version_(version) {}

  // Takes in one record (and the CONTINUE records of a shared string table);
  // refuses an encrypted workbook.
  std::optional<Failure> Describe(const BiffRecord& record, BiffRecords& records);
  // Once the description has been read: which cell formats are dates, and the
  // code page a BIFF5 workbook without a CODEPAGE record takes from its fonts.
  void Finish();

  // Whether the cell format `xf` shows a date (after Finish).
  bool IsDate(std::uint32_t xf) const { return xf < date_xfs_.size() && date_xfs_[xf]; }
  // Whether the number format `format` shows a date: the built-in ones, or a
  // format record's code.
  bool IsDateFormat(std::uint16_t format) const;
  bool has_cell_formats() const { return !xf_formats_.empty(); }
  // How many formats and cell formats have been read, so a BIFF2-4 reader
  // knows when to call Finish again.
  std::size_t format_count() const { return formats_.size() + xf_formats_.size(); }

  const CodePage& code_page() const { return code_page_; }
  bool date_1904() const { return date_1904_; }
  const std::vector<std::size_t>& worksheet_offsets() const { return worksheet_offsets_; }
  std::size_t sheets_listed() const { return sheets_listed_; }
  bool has_shared_strings() const { return has_shared_; }
  TextPool TakeSharedStrings() { return std::move(shared_); }
  // A record shorter than its own lengths say.
  bool damaged() const { return damaged_; }

 private:
  void ReadFormat(std::uint16_t type, std::string_view data);
  std::optional<Failure> ReadSharedStrings(std::string_view data, BiffRecords& records);

  BiffVersion version_;
  CodePage code_page_;
  bool has_code_page_ = false;
  std::optional<std::uint8_t> font_character_set_;  // of the first FONT record
  bool date_1904_ = false;
  std::map<std::uint16_t, std::string> formats_;  // by id; BIFF2-4 number them in order
  std::uint16_t next_format_ = 0;
  std::vector<std::uint16_t> xf_formats_;
  std::vector<bool> date_xfs_;
  std::vector<std::size_t> worksheet_offsets_;
  std::size_t sheets_listed_ = 0;
  TextPool shared_;
  bool has_shared_ = false;
  bool damaged_ = false;
};

}  // namespace kestrin::sheets
