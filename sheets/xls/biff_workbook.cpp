#include "sheets/xls/biff_workbook.h"

#include <cstring>
#include <optional>
#include <string>

#include "common/message_sink.h"
#include "common/text/text.h"
#include "sheets/xls/biff_globals.h"
#include "sheets/xls/biff_records.h"
#include "sheets/xls/biff_text.h"

namespace kestrin::sheets {
namespace {

// Cell record types: BIFF2's, then those of BIFF3 on, which later programs
// also write into BIFF2 files.
constexpr std::uint16_t kBlank2 = 0x0001, kInteger2 = 0x0002, kNumber2 = 0x0003, kLabel2 = 0x0004,
                        kBoolErr2 = 0x0005, kFormula2 = 0x0006, kString2 = 0x0007, kIxfe2 = 0x0044;
constexpr std::uint16_t kBlank = 0x0201, kMulBlank = 0x00BE, kNumber = 0x0203, kLabel = 0x0204,
                        kRString = 0x00D6, kLabelSst = 0x00FD, kBoolErr = 0x0205, kRk = 0x027E,
                        kMulRk = 0x00BD, kFormula = 0x0006, kFormula3 = 0x0206, kFormula4 = 0x0406,
                        kString = 0x0207;

// BOF sheet types.
constexpr std::uint16_t kGlobals = 0x0005, kWorksheet = 0x0010, kWorkbook4 = 0x0100;

const Failure kDamaged{"the workbook is damaged or truncated"};

double Float64(const char* p) {
  double value;
  std::memcpy(&value, p, sizeof value);  // little-endian, as on the machines Kestrin runs on
  return value;
}

double RkValue(std::uint32_t rk) {
  double value;
  if ((rk & 2) != 0) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    // The high 30 bits of a double whose low 34 bits are zero.
    const std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFCu} << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 1) != 0 ? value / 100 : value;
}

// The least length of a BIFF3-8 cell record, 0 for a record that is no cell.
std::size_t LeastCellLength(std::uint16_t type) {
  switch (type) {
    case kBlank:
    case kMulBlank:
    case kMulRk:
      return 6;
    case kBoolErr:
    case kLabel:
    case kRString:
      return 8;
    case kRk:
    case kLabelSst:
      return 10;
    case kNumber:
    case kFormula:
    case kFormula3:
    case kFormula4:
      return 14;
    default:
      return 0;
  }
}

bool IsBof(std::uint16_t type) {
  return type == kBiffBof || type == kBiffBof4 || type == kBiffBof3 || type == kBiffBof2;
}

// The version a stream's first BOF record says. BIFF5-8's BOF names it in its
// version field; one that names none (some writers leave it 0) is told by its
// length: BIFF8's BOF has 16 bytes, BIFF5's 8, and a shorter one is BIFF5's
// too, as LibreOffice reads it.
std::optional<BiffVersion> VersionOfBof(const BiffRecord& bof) {
  switch (bof.type) {
    case kBiffBof2:
      return BiffVersion::k2;
    case kBiffBof3:
      return BiffVersion::k3;
    case kBiffBof4:
      return BiffVersion::k4;
    case kBiffBof:
      break;
    default:
      return std::nullopt;
  }
  switch (Le16(bof.data.data()) >> 8) {
    case 0x02:
      return BiffVersion::k2;
    case 0x03:
      return BiffVersion::k3;
    case 0x04:
      return BiffVersion::k4;
    case 0x05:
      return BiffVersion::k5;
    case 0x06:
      return BiffVersion::k8;
    default:
      return bof.data.size() >= 16 ? BiffVersion::k8 : BiffVersion::k5;
  }
}

// Reads the first worksheet's cells into a Sheet.
class Reader {
 public:
  Reader(std::string_view stream, std::uint32_t columns, const LoadOptions* options)
      : stream_(stream),
        columns_(columns),
        options_(options),
        max_text_bytes_(options != nullptr ? options->max_text_bytes : kMaxSheetTextBytes) {
    if (options != nullptr) sheet_.ChooseColumnsWith(options->column_choice);
  }
  std::optional<Failure> Read();
  BiffWorkbook Take() { return {std::move(sheet_), globals_ && globals_->date_1904()}; }

 private:
  std::optional<Failure> ReadGlobals(BiffRecords& records);
  std::optional<Failure> ReadSheet(std::size_t at);
  void ReadRecord(const BiffRecord& record, BiffRecords& records);
  void ReadStringResult(const BiffRecord& record, BiffRecords& records);
  void ReadBiff2Cell(const BiffRecord& record);
  void ReadCell(const BiffRecord& record, BiffRecords& records);
  void ReadMulti(std::uint16_t type, std::string_view data);

  bool Kept(std::uint32_t row, std::uint32_t column) {
    if (column < columns_) return true;
    sheet_.NoteRow(row);
    return false;
  }
  void PutNumber(std::uint32_t row, std::uint32_t column, double value, std::uint32_t xf) {
    if (Kept(row, column)) sheet_.AddNumber(row, column, value, globals_->IsDate(xf));
  }
  void PutText(std::uint32_t row, std::uint32_t column, std::string_view text) {
    if (!Kept(row, column)) return;
    sheet_.AddText(row, column, text);
    if (sheet_.text_bytes() > max_text_bytes_) too_much_text_ = true;
  }
  void PutOther(std::uint32_t row, std::uint32_t column, CellKind kind) {
    if (Kept(row, column)) sheet_.AddOther(row, column, kind);
  }
  void PutFormula(std::uint32_t row, std::uint32_t column, const char* result, std::uint32_t xf);
  std::string ByteString(std::string_view data, std::size_t at, int length_bytes) {
    std::string out;
    if (!ReadByteString(data, at, length_bytes, globals_->code_page(), out)) damaged_ = true;
    return out;
  }
  std::string UnicodeString(std::string_view data, std::size_t at, BiffRecords* records) {
    std::string out;
    if (!ReadUnicodeString(data, at, records, out)) damaged_ = true;
    return out;
  }
  void FinishPendingString();

  // Tells how far into the stream the reading is; Cancellation() to stop.
  std::optional<Failure> Tell(std::size_t at) const {
    if (options_ == nullptr) return std::nullopt;
    return TellRead(*options_, std::min(at, stream_.size()), stream_.size());
  }

  std::string_view stream_;
  std::uint32_t columns_;
  const LoadOptions* options_;
  std::uint64_t max_text_bytes_;
  bool too_much_text_ = false;
  BiffVersion biff_ = BiffVersion::k8;
  std::optional<BiffGlobals> globals_;
  // A record or string shorter than its own lengths say.
  bool damaged_ = false;
  std::uint16_t ixfe_ = 0;  // BIFF2: the cell format of the next cell past 62
  // The formula whose string result the next STRING record holds.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> pending_string_;
  Sheet sheet_;
};

void Reader::FinishPendingString() {
  if (!pending_string_) return;
  // A string result whose STRING record is missing reads as empty.
  PutText(pending_string_->first, pending_string_->second, "");
  pending_string_.reset();
}

void Reader::PutFormula(std::uint32_t row, std::uint32_t column, const char* result,
                        std::uint32_t xf) {
  if (Le16(result + 6) != 0xFFFF) {
    PutNumber(row, column, Float64(result), xf);
    return;
  }
  switch (result[0]) {
    case 0:  // a string, in the STRING record that follows
      pending_string_.emplace(row, column);
      break;
    case 1:
      PutOther(row, column, CellKind::kBoolean);
      break;
    case 2:
      PutOther(row, column, CellKind::kError);
      break;
    default:
      PutText(row, column, "");
      break;
  }
}

void Reader::ReadRecord(const BiffRecord& record, BiffRecords& records) {
  const std::uint16_t type = record.type;
  if ((type == kString || (biff_ == BiffVersion::k2 && type == kString2)) && pending_string_) {
    ReadStringResult(record, records);
  } else if (biff_ == BiffVersion::k2 && type == kIxfe2) {
    if (record.data.size() >= 2) ixfe_ = Le16(record.data.data());
  } else if ((type >= kBlank2 && type <= kBoolErr2) ||
             (biff_ == BiffVersion::k2 && type == kFormula2)) {
    // BIFF2's cell records but its formula mean nothing else later, and some
    // programs write them into BIFF3-8 sheets too: they read as in BIFF2.
    ReadBiff2Cell(record);
  } else if (LeastCellLength(type) != 0) {
    ReadCell(record, records);
  }
}

void Reader::ReadStringResult(const BiffRecord& record, BiffRecords& records) {
  const auto [row, column] = *pending_string_;
  pending_string_.reset();
  if (biff_ == BiffVersion::k8) {
    PutText(row, column, UnicodeString(record.data, 0, &records));
  } else {
    // BIFF2's STRING record has a one-byte length, a later one's two bytes.
    const bool short_length = record.type == kString2 && biff_ == BiffVersion::k2;
    PutText(row, column, ByteString(record.data, 0, short_length ? 1 : 2));
  }
}

// BIFF2's own cell records: row, column, three bytes of attributes, value.
void Reader::ReadBiff2Cell(const BiffRecord& record) {
  const std::string_view d = record.data;
  const char* p = d.data();
  const std::uint16_t type = record.type;
  static constexpr std::size_t kSizes[] = {0, 7, 9, 15, 8, 9, 15};
  if (d.size() < kSizes[type]) {
    damaged_ = true;
    return;
  }
  FinishPendingString();
  const std::uint32_t row = Le16(p), column = Le16(p + 2);
  const std::uint32_t cell_xf = static_cast<std::uint8_t>(p[4]) & 0x3F;
  const std::uint32_t xf = cell_xf == 63 ? ixfe_ : cell_xf;
  if (!globals_->has_cell_formats() && (type == kNumber2 || type == kInteger2)) {
    // Without XF records the cell names its number format itself.
    if (!Kept(row, column)) return;
    const bool is_date = globals_->IsDateFormat(static_cast<std::uint8_t>(p[5]) & 0x3F);
    sheet_.AddNumber(row, column, type == kNumber2 ? Float64(p + 7) : Le16(p + 7), is_date);
    return;
  }
  switch (type) {
    case kBlank2:
      PutOther(row, column, CellKind::kBlank);
      break;
    case kInteger2:
      PutNumber(row, column, Le16(p + 7), xf);
      break;
    case kNumber2:
      PutNumber(row, column, Float64(p + 7), xf);
      break;
    case kLabel2:
      PutText(row, column, ByteString(d, 7, 1));
      break;
    case kBoolErr2:
      PutOther(row, column, p[8] != 0 ? CellKind::kError : CellKind::kBoolean);
      break;
    default:  // kFormula2
      PutFormula(row, column, p + 7, xf);
      break;
  }
}

// The cell records of BIFF3 on: row, column, a two-byte cell format, value.
void Reader::ReadCell(const BiffRecord& record, BiffRecords& records) {
  const std::string_view d = record.data;
  const char* p = d.data();
  const std::uint16_t type = record.type;
  if (d.size() < LeastCellLength(type)) {
    damaged_ = true;
    return;
  }
  FinishPendingString();
  if (type == kMulRk || type == kMulBlank) {
    ReadMulti(type, d);
    return;
  }
  const std::uint32_t row = Le16(p), column = Le16(p + 2);
  std::uint32_t xf = Le16(p + 4);
  // In a BIFF2 file, format 63 says the IXFE record before gives it.
  if (biff_ == BiffVersion::k2 && xf == 63) xf = ixfe_;
  switch (type) {
    case kBlank:
      PutOther(row, column, CellKind::kBlank);
      break;
    case kNumber:
      PutNumber(row, column, Float64(p + 6), xf);
      break;
    case kRk:
      PutNumber(row, column, RkValue(Le32(p + 6)), xf);
      break;
    case kLabel:
    case kRString:
      PutText(row, column,
              biff_ == BiffVersion::k8 ? UnicodeString(d, 6, &records) : ByteString(d, 6, 2));
      break;
    case kLabelSst:
      if (Kept(row, column)) {
        const std::uint32_t index = Le32(p + 6);
        if (index < sheet_.shared_text_count()) {
          sheet_.AddSharedText(row, column, index);
        } else {
          sheet_.AddText(row, column, "");  // an index past the shared strings
        }
      }
      break;
    case kBoolErr:
      PutOther(row, column, p[7] != 0 ? CellKind::kError : CellKind::kBoolean);
      break;
    default:  // the formulas
      PutFormula(row, column, p + 6, xf);
      break;
  }
}

// MULRK and MULBLANK: row, first column, one entry a column, last column.
void Reader::ReadMulti(std::uint16_t type, std::string_view d) {
  const char* p = d.data();
  const std::uint32_t row = Le16(p), column = Le16(p + 2);
  const std::size_t entry = type == kMulRk ? 6 : 2;
  const std::size_t count = (d.size() - 6) / entry;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t at_column = column + static_cast<std::uint32_t>(i);
    const char* e = p + 4 + i * entry;
    if (type == kMulRk) {
      PutNumber(row, at_column, RkValue(Le32(e + 2)), Le16(e));
    } else {
      PutOther(row, at_column, CellKind::kBlank);
    }
  }
}

std::optional<Failure> Reader::ReadSheet(std::size_t at) {
  BiffRecords records(stream_, at);
  // BIFF2-4 files describe their formats among their cells, so what they
  // describe is taken in as it comes.
  const bool describes_itself = biff_ <= BiffVersion::k4;
  std::size_t described = globals_->format_count();
  bool unresolved = false;  // formats read since the cell formats were resolved
  int depth = 0;            // inside a chart embedded in the sheet, with its own BOF and EOF
  std::size_t count = 0;
  while (auto record = records.Next()) {
    if (++count % kProgressEvery == 0) {
      if (auto stop = Tell(records.at())) return stop;
    }
    if (too_much_text_) {
      return Failure{"the workbook is too large (its texts pass " + ByteSize(max_text_bytes_) +
                     ")"};
    }
    if (IsBof(record->type)) {
      ++depth;
      continue;
    }
    if (record->type == kBiffEof) {
      if (--depth <= 0) break;
      continue;
    }
    if (depth > 1) continue;
    if (describes_itself) {
      if (auto error = globals_->Describe(*record, records)) return error;
      if (globals_->format_count() != described) {
        described = globals_->format_count();
        unresolved = true;
      } else if (unresolved) {
        // Once for a run of format records, not once for each.
        globals_->Finish();
        unresolved = false;
      }
    }
    ReadRecord(*record, records);
  }
  FinishPendingString();
  if (too_much_text_) {
    return Failure{"the workbook is too large (its texts pass " + ByteSize(max_text_bytes_) + ")"};
  }
  if (records.truncated() || damaged_ || globals_->damaged()) return kDamaged;
  return Tell(records.at());
}

std::optional<Failure> Reader::ReadGlobals(BiffRecords& records) {
  records.Next();  // the BOF
  bool ended = false;
  while (auto record = records.Next()) {
    if (record->type == kBiffEof) {
      ended = true;
      break;
    }
    if (auto error = globals_->Describe(*record, records)) return error;
  }
  if (!ended || globals_->damaged()) return kDamaged;
  globals_->Finish();
  if (globals_->has_shared_strings()) sheet_.SetSharedTexts(globals_->TakeSharedStrings());
  return std::nullopt;
}

std::optional<Failure> Reader::Read() {
  BiffRecords records(stream_);
  auto bof = records.Peek();
  if (!bof || bof->data.size() < 4) return Failure{"not an .xls workbook"};
  const std::uint16_t kind = Le16(bof->data.data() + 2);
  const std::optional<BiffVersion> version = VersionOfBof(*bof);
  if (!version) return Failure{"not an .xls workbook"};
  biff_ = *version;
  globals_.emplace(biff_);
  if (biff_ == BiffVersion::k4 && kind == kWorkbook4) {
    return Failure{"the workbook is an Excel 4.0 workbook, which is not read"};
  }
  if (kind != kGlobals) {
    // One worksheet alone: a BIFF2-4 file, its formats and cells in one run
    // of records, or a BIFF5-8 worksheet written without a compound file.
    if (kind != kWorksheet) {
      return Failure{"the workbook has no worksheet (only charts, macro sheets or modules)"};
    }
    return ReadSheet(0);
  }

  if (auto error = ReadGlobals(records)) return error;
  for (const std::size_t at : globals_->worksheet_offsets()) {
    BiffRecords sheet(stream_, at);
    auto sheet_bof = sheet.Peek();
    if (!sheet_bof || sheet_bof->type != kBiffBof || sheet_bof->data.size() < 4) {
      return Failure{"the workbook is damaged (sheet offset)"};
    }
    // A dialog sheet is listed as a worksheet; its BOF tells.
    if (Le16(sheet_bof->data.data() + 2) != kWorksheet) continue;
    return ReadSheet(at);
  }
  if (globals_->sheets_listed() == 0) return Failure{"the workbook has no sheet"};
  return Failure{"the workbook has no worksheet (only charts, macro sheets or modules)"};
}

}  // namespace

std::variant<BiffWorkbook, Failure> ReadBiffWorkbook(std::string_view stream, std::uint32_t columns,
                                                     const LoadOptions* options) {
  Reader reader(stream, columns, options);
  if (auto error = reader.Read()) return *error;
  BiffWorkbook book = reader.Take();
  book.sheet.Finish();
  return book;
}

}  // namespace kestrin::sheets
