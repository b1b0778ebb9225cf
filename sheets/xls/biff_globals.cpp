#include "sheets/xls/biff_globals.h"

#include "common/text/text.h"
#include "sheets/number_format.h"

namespace kestrin::sheets {
namespace {

// Record types.
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kFormat2 = 0x001E, kFormat = 0x041E;
constexpr std::uint16_t kXf2 = 0x0043, kXf3 = 0x0243, kXf4 = 0x0443, kXf = 0x00E0;
constexpr std::uint16_t kSst = 0x00FC;

}  // namespace

std::optional<Failure> BiffGlobals::Describe(const BiffRecord& record, BiffRecords& records) {
  const std::string_view d = record.data;
  switch (record.type) {
    case kFilePass:
      return Failure{"the workbook is encrypted (password protected)"};
    case kDateMode:
      if (d.size() >= 2) date_1904_ = Le16(d.data()) == 1;
      break;
    case kCodePage:
      // BIFF8 strings say their own encoding.
      if (d.size() >= 2 && version_ != BiffVersion::k8) {
        code_page_ = CodePage(Le16(d.data()));
        has_code_page_ = true;
      }
      break;
    case kFont:
      // Only BIFF5 fonts name a character set: the byte after the family.
      if (version_ == BiffVersion::k5 && d.size() >= 13 && !font_character_set_) {
        font_character_set_ = static_cast<std::uint8_t>(d[12]);
      }
      break;
    case kBoundSheet:
      // The worksheets; charts, macro sheets and modules are passed over.
      ++sheets_listed_;
      if (d.size() >= 6 && d[5] == 0) worksheet_offsets_.push_back(Le32(d.data()));
      break;
    case kFormat2:
    case kFormat:
      ReadFormat(record.type, d);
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
    case kSst:
      if (version_ == BiffVersion::k8) return ReadSharedStrings(d, records);
      break;
    default:
      break;
  }
  return std::nullopt;
}

void BiffGlobals::ReadFormat(std::uint16_t type, std::string_view d) {
  std::string code;
  bool whole = true;
  if (type == kFormat2) {
    whole = ReadByteString(d, 0, 1, code_page_, code);
    formats_[next_format_++] = std::move(code);
  } else if (version_ <= BiffVersion::k4) {
    // Excel 4.0's layout, which Excel 2.x files written by other programs
    // use too: formats are numbered in the order they come.
    whole = ReadByteString(d, 2, 1, code_page_, code);
    formats_[next_format_++] = std::move(code);
  } else if (d.size() >= 2) {
    whole = version_ == BiffVersion::k5 ? ReadByteString(d, 2, 1, code_page_, code)
                                        : ReadUnicodeString(d, 2, nullptr, code);
    formats_[Le16(d.data())] = std::move(code);
  }
  if (!whole) damaged_ = true;
}

std::optional<Failure> BiffGlobals::ReadSharedStrings(std::string_view d, BiffRecords& records) {
  std::vector<std::string_view> pieces{d.substr(std::min<std::size_t>(8, d.size()))};
  while (auto next = records.Peek()) {
    if (next->type != kBiffContinue) break;
    pieces.push_back(next->data);
    records.Next();
  }
  // The counts the record gives are not trusted: the strings are read until
  // the record and its CONTINUE records end.
  BiffPieces reader(std::move(pieces));
  shared_ = TextPool();
  std::string text;
  std::uint16_t count = 0;
  while (!reader.AtEnd() && reader.ReadU16(&count)) {
    text.clear();
    if (!reader.ReadString(count, true, text)) break;
    // The whole table is kept, whichever of its strings the sheets use.
    if (shared_.size() >= kMaxXlsSharedStrings) {
      return Failure{"the workbook has more than " + GroupedCount(kMaxXlsSharedStrings) +
                     " shared strings"};
    }
    if (shared_.bytes() + text.size() > kMaxSheetTextBytes) {
      return Failure{"the workbook is too large (its shared strings pass " +
                     ByteSize(kMaxSheetTextBytes) + ")"};
    }
    shared_.Add(text);
  }
  has_shared_ = true;
  return std::nullopt;
}

bool BiffGlobals::IsDateFormat(std::uint16_t format) const {
  const auto custom = formats_.find(format);
  return custom != formats_.end() ? IsDateFormatCode(custom->second) : IsBuiltInDateFormat(format);
}

void BiffGlobals::Finish() {
  date_xfs_.clear();
  for (const std::uint16_t format : xf_formats_) date_xfs_.push_back(IsDateFormat(format));
  // Without a CODEPAGE record, Excel 5.0 and 95 text is in the character set
  // of the workbook's default font (its first), as LibreOffice reads it.
  if (!has_code_page_ && font_character_set_) {
    const std::uint16_t id = CodePageOfCharacterSet(*font_character_set_);
    if (id != 0) code_page_ = CodePage(id);
  }
}

}  // namespace kestrin::sheets
