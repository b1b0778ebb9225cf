#include "sheets/biff_workbook.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sheets/biff_records.h"
#include "sheets/biff_text.h"
#include "sheets/number_format.h"

namespace kestrin::sheets {
namespace {

enum class Biff { k2, k3, k4, k5, k8 };

// Record types.
constexpr std::uint16_t kBof2 = 0x0009, kBof3 = 0x0209, kBof4 = 0x0409, kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kFormat2 = 0x001E, kFormat = 0x041E;
constexpr std::uint16_t kXf2 = 0x0043, kXf3 = 0x0243, kXf4 = 0x0443, kXf = 0x00E0;
constexpr std::uint16_t kSst = 0x00FC, kContinue = 0x003C;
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

class Reader {
 public:
  Reader(std::string_view stream, std::uint32_t columns) : stream_(stream), columns_(columns) {}
  std::optional<Failure> Read();
  BiffWorkbook Take() { return {std::move(sheet_), date_1904_}; }

 private:
  // The records that describe the workbook; refuses an encrypted one.
  std::optional<Failure> Describe(const BiffRecord& record, BiffRecords& records);
  void ReadCell(const BiffRecord& record, BiffRecords& records);
  void ResolveFormats();
  std::optional<Failure> ReadSheet(std::size_t at);

  bool IsDate(std::uint32_t xf) const { return xf < date_xfs_.size() && date_xfs_[xf]; }
  bool Kept(std::uint32_t row, std::uint32_t column) {
    if (column < columns_) return true;
    sheet_.NoteRow(row);
    return false;
  }
  void PutNumber(std::uint32_t row, std::uint32_t column, double value, std::uint32_t xf) {
    if (Kept(row, column)) sheet_.AddNumber(row, column, value, IsDate(xf));
  }
  void PutText(std::uint32_t row, std::uint32_t column, std::string_view text) {
    if (Kept(row, column)) sheet_.AddText(row, column, text);
  }
  void PutOther(std::uint32_t row, std::uint32_t column, CellKind kind) {
    if (Kept(row, column)) sheet_.AddOther(row, column, kind);
  }
  void PutFormula(std::uint32_t row, std::uint32_t column, const char* result, std::uint32_t xf);
  // A byte string of BIFF2-7 whose length takes `length_bytes` bytes at `at`.
  std::string ByteString(std::string_view data, std::size_t at, int length_bytes);
  // A BIFF8 string: length, flags and characters at `at`, maybe going on in
  // CONTINUE records.
  std::string UnicodeString(std::string_view data, std::size_t at, BiffRecords* records);
  void FinishPendingString();

  std::string_view stream_;
  std::uint32_t columns_;
  Biff biff_ = Biff::k8;
  CodePage code_page_;
  bool date_1904_ = false;
  std::map<std::uint16_t, std::string> formats_;  // by id; BIFF2-4 number them in order
  std::uint16_t next_format_ = 0;
  std::vector<std::uint16_t> xf_formats_;
  std::vector<bool> date_xfs_;
  // A record or string shorter than its own lengths say.
  bool damaged_ = false;
  std::uint16_t ixfe_ = 0;  // BIFF2: the cell format of the next cell past 62
  std::vector<std::size_t> sheet_offsets_;
  std::size_t sheets_listed_ = 0;
  TextPool shared_;
  bool has_shared_ = false;
  // The formula whose string result the next STRING record holds.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> pending_string_;
  Sheet sheet_;
};

std::string Reader::ByteString(std::string_view data, std::size_t at, int length_bytes) {
  std::string out;
  if (data.size() < at + length_bytes) {
    damaged_ = true;
    return out;
  }
  const std::size_t length =
      length_bytes == 1 ? static_cast<unsigned char>(data[at]) : Le16(data.data() + at);
  if (data.size() - at - length_bytes < length) damaged_ = true;  // past the record's end
  code_page_.Decode(data.substr(at + length_bytes, length), out);
  return out;
}

std::string Reader::UnicodeString(std::string_view data, std::size_t at, BiffRecords* records) {
  std::string out;
  if (data.size() < at + 3) {
    damaged_ = true;
    return out;
  }
  std::vector<std::string_view> pieces{data.substr(at + 2)};
  while (records != nullptr) {
    auto next = records->Peek();
    if (!next || next->type != kContinue) break;
    pieces.push_back(next->data);
    records->Next();
  }
  BiffPieces reader(std::move(pieces));
  if (!reader.ReadString(Le16(data.data() + at), false, out)) damaged_ = true;
  return out;
}

void Reader::ResolveFormats() {
  date_xfs_.clear();
  for (const std::uint16_t format : xf_formats_) {
    const auto custom = formats_.find(format);
    date_xfs_.push_back(custom != formats_.end() ? IsDateFormatCode(custom->second)
                                                 : IsBuiltInDateFormat(format));
  }
}

std::optional<Failure> Reader::Describe(const BiffRecord& record, BiffRecords& records) {
  const std::string_view d = record.data;
  switch (record.type) {
    case kFilePass:
      return Failure{"the workbook is encrypted (password protected)"};
    case kDateMode:
      if (d.size() >= 2) date_1904_ = Le16(d.data()) == 1;
      break;
    case kCodePage:
      if (d.size() >= 2 && biff_ != Biff::k8) code_page_ = CodePage(Le16(d.data()));
      break;
    case kBoundSheet:
      // The first worksheet; charts, macro sheets and modules are passed over.
      ++sheets_listed_;
      if (d.size() >= 6 && d[5] == 0) sheet_offsets_.push_back(Le32(d.data()));
      break;
    case kFormat2:
      formats_[next_format_++] = ByteString(d, 0, 1);
      break;
    case kFormat:
      if (biff_ == Biff::k4) {
        formats_[next_format_++] = ByteString(d, 2, 1);
      } else if (biff_ == Biff::k5 && d.size() >= 2) {
        formats_[Le16(d.data())] = ByteString(d, 2, 1);
      } else if (d.size() >= 2) {
        formats_[Le16(d.data())] = UnicodeString(d, 2, nullptr);
      }
      break;
    case kXf2:
      if (d.size() >= 3) xf_formats_.push_back(static_cast<std::uint8_t>(d[2]) & 0x3F);
      break;
    case kXf3:
    case kXf4:
      if (d.size() >= 2) xf_formats_.push_back(static_cast<std::uint8_t>(d[1]));
      break;
    case kXf:
      if (d.size() >= 4) xf_formats_.push_back(Le16(d.data() + 2));
      break;
    case kSst: {
      if (biff_ != Biff::k8) break;
      std::vector<std::string_view> pieces{d.substr(std::min<std::size_t>(8, d.size()))};
      while (auto next = records.Peek()) {
        if (next->type != kContinue) break;
        pieces.push_back(next->data);
        records.Next();
      }
      // The counts the record gives are not trusted: the strings are read
      // until the record and its CONTINUE records end.
      BiffPieces reader(std::move(pieces));
      shared_ = TextPool();
      std::string text;
      std::uint16_t count = 0;
      while (!reader.AtEnd() && reader.ReadU16(&count)) {
        text.clear();
        if (!reader.ReadString(count, true, text)) break;
        shared_.Add(text);
      }
      has_shared_ = true;
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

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

void Reader::ReadCell(const BiffRecord& record, BiffRecords& records) {
  const std::string_view d = record.data;
  const char* p = d.data();
  const auto type = record.type;
  if ((type == kString || (biff_ == Biff::k2 && type == kString2)) && pending_string_) {
    const auto [row, column] = *pending_string_;
    pending_string_.reset();
    if (biff_ == Biff::k8) {
      PutText(row, column, UnicodeString(d, 0, &records));
    } else {
      PutText(row, column, ByteString(d, 0, biff_ == Biff::k2 ? 1 : 2));
    }
    return;
  }
  if (type == kContinue) return;

  if (biff_ == Biff::k2) {
    if (type == kIxfe2 && d.size() >= 2) ixfe_ = Le16(p);
    if (type < kBlank2 || type > kFormula2) return;
    static constexpr std::size_t kSizes[] = {0, 7, 9, 15, 8, 9, 15};
    if (d.size() < kSizes[type]) {
      damaged_ = true;
      return;
    }
    FinishPendingString();
    const std::uint32_t row = Le16(p), column = Le16(p + 2);
    const std::uint32_t cell_xf = static_cast<std::uint8_t>(p[4]) & 0x3F;
    const std::uint32_t xf = cell_xf == 63 ? ixfe_ : cell_xf;
    if (xf_formats_.empty() && Kept(row, column)) {
      // Without XF records the cell names its number format itself.
      const std::uint16_t format = static_cast<std::uint8_t>(p[5]) & 0x3F;
      const auto custom = formats_.find(format);
      const bool is_date =
          custom != formats_.end() ? IsDateFormatCode(custom->second) : IsBuiltInDateFormat(format);
      if (type == kNumber2 && d.size() >= 15) {
        sheet_.AddNumber(row, column, Float64(p + 7), is_date);
        return;
      }
      if (type == kInteger2 && d.size() >= 9) {
        sheet_.AddNumber(row, column, Le16(p + 7), is_date);
        return;
      }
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
      case kFormula2:
        PutFormula(row, column, p + 7, xf);
        break;
      default:
        break;
    }
    return;
  }

  switch (type) {
    case kBlank:
    case kNumber:
    case kLabel:
    case kRString:
    case kLabelSst:
    case kBoolErr:
    case kRk:
    case kFormula:
    case kFormula3:
    case kFormula4:
    case kMulBlank:
    case kMulRk:
      break;
    default:
      return;
  }
  std::size_t least = 6;
  if (type == kNumber || type == kFormula || type == kFormula3 || type == kFormula4) least = 14;
  if (type == kRk || type == kLabelSst) least = 10;
  if (type == kBoolErr || type == kLabel || type == kRString) least = 8;
  if (d.size() < least) {
    damaged_ = true;
    return;
  }
  FinishPendingString();
  const std::uint32_t row = Le16(p), column = Le16(p + 2), xf = Le16(p + 4);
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
      if (biff_ == Biff::k8) {
        PutText(row, column, UnicodeString(d, 6, &records));
      } else {
        PutText(row, column, ByteString(d, 6, 2));
      }
      break;
    case kLabelSst:
      if (Kept(row, column)) {
        const std::uint32_t index = Le32(p + 6);
        if (has_shared_ && index < sheet_.shared_text_count()) {
          sheet_.AddSharedText(row, column, index);
        } else {
          sheet_.AddText(row, column, "");  // an index past the shared strings
        }
      }
      break;
    case kBoolErr:
      PutOther(row, column, p[7] != 0 ? CellKind::kError : CellKind::kBoolean);
      break;
    case kFormula:
    case kFormula3:
    case kFormula4:
      PutFormula(row, column, p + 6, xf);
      break;
    case kMulBlank:
    case kMulRk: {
      // Row, first column, then one entry a column, then the last column.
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
      break;
    }
    default:
      break;
  }
}

std::optional<Failure> Reader::ReadSheet(std::size_t at) {
  BiffRecords records(stream_, at);
  bool formats_changed = false;
  int depth = 0;  // inside a chart embedded in the sheet, with its own BOF and EOF
  while (auto record = records.Next()) {
    if (record->type == kBof || record->type == kBof4 || record->type == kBof3 ||
        record->type == kBof2) {
      ++depth;
      continue;
    }
    if (record->type == kEof) {
      if (--depth <= 0) break;
      continue;
    }
    if (depth > 1) continue;
    if (biff_ == Biff::k2 || biff_ == Biff::k3 || biff_ == Biff::k4) {
      // Formats and cells share one run of records here.
      const std::size_t formats = formats_.size(), xfs = xf_formats_.size();
      if (auto error = Describe(*record, records)) return error;
      if (formats != formats_.size() || xfs != xf_formats_.size()) {
        formats_changed = true;
      } else if (formats_changed) {
        ResolveFormats();
        formats_changed = false;
      }
    }
    ReadCell(*record, records);
  }
  FinishPendingString();
  if (records.truncated() || damaged_) return kDamaged;
  return std::nullopt;
}

std::optional<Failure> Reader::Read() {
  BiffRecords records(stream_);
  auto bof = records.Peek();
  if (!bof || bof->data.size() < 4) return Failure{"not an .xls workbook"};
  const std::uint16_t kind = Le16(bof->data.data() + 2);
  switch (bof->type) {
    case kBof2:
      biff_ = Biff::k2;
      break;
    case kBof3:
      biff_ = Biff::k3;
      break;
    case kBof4:
      biff_ = Biff::k4;
      break;
    case kBof:
      biff_ = Le16(bof->data.data()) == 0x0500 ? Biff::k5 : Biff::k8;
      break;
    default:
      return Failure{"not an .xls workbook"};
  }
  if (biff_ == Biff::k4 && kind == kWorkbook4) {
    return Failure{"the workbook is an Excel 4.0 workbook, which is not read"};
  }
  if (kind != kGlobals) {
    // One worksheet alone, its formats and cells in one run of records.
    if (kind != kWorksheet) {
      return Failure{"the workbook has no worksheet (only charts, macro sheets or modules)"};
    }
    return ReadSheet(0);
  }

  records.Next();
  bool ended = false;
  while (auto record = records.Next()) {
    if (record->type == kEof) {
      ended = true;
      break;
    }
    if (auto error = Describe(*record, records)) return error;
  }
  if (!ended || damaged_) return kDamaged;
  ResolveFormats();
  if (has_shared_) sheet_.SetSharedTexts(std::move(shared_));

  for (const std::size_t at : sheet_offsets_) {
    BiffRecords sheet(stream_, at);
    auto sheet_bof = sheet.Peek();
    if (!sheet_bof || sheet_bof->type != kBof || sheet_bof->data.size() < 4) {
      return Failure{"the workbook is damaged (sheet offset)"};
    }
    // A dialog sheet is listed as a worksheet; its BOF tells.
    if (Le16(sheet_bof->data.data() + 2) != kWorksheet) continue;
    return ReadSheet(at);
  }
  if (sheets_listed_ == 0) return Failure{"the workbook has no sheet"};
  return Failure{"the workbook has no worksheet (only charts, macro sheets or modules)"};
}

}  // namespace

std::variant<BiffWorkbook, Failure> ReadBiffWorkbook(std::string_view stream,
                                                     std::uint32_t columns) {
  Reader reader(stream, columns);
  if (auto error = reader.Read()) return *error;
  BiffWorkbook book = reader.Take();
  book.sheet.Finish();
  return book;
}

}  // namespace kestrin::sheets
