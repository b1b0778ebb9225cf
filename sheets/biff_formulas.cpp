/*
 * Pulls the cached results of formulas out of a workbook stream in two passes over its records.
 * The first starts at offset 0 and collects where the first worksheet begins and, for each cell
 * format, whether it shows a date. The second starts at that offset and turns FORMULA records into
 * results, looking up the date flags by cell format index. Text results arrive in two steps: the
 * FORMULA record makes the entry, and a later STRING record fills in its text.
 */
#include "sheets/biff_formulas.h"

#include <cstring>
#include <map>
#include <optional>

#include "sheets/number_format.h"
#include "common/utf8.h"

namespace kestrin::sheets {
namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kContinue = 0x003C;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, because a promoted int could not hold a top byte of 0x80
// or more shifted by 24. Like U16, it leaves bounds to the caller.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// An XLUnicodeString's characters as UTF-8: one byte each (Latin-1) or two
// (UTF-16LE), as its flags say. Characters past the record's end are cut.
std::string DecodeCharacters(const unsigned char* p, std::size_t available, std::size_t count,
                             bool wide) {
  std::string out;
  if (!wide) {
    count = std::min(count, available);
    for (std::size_t i = 0; i < count; ++i) AppendUtf8(out, p[i]);
    return out;
  }
  // Halving what is available, rather than doubling the count, drops an odd last byte and keeps
  // the bound exact.
  count = std::min(count, available / 2);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t unit = U16(p + 2 * i);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
      const std::uint32_t low = U16(p + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        // Joins a surrogate pair: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
        // second unit is then skipped so that it isn't decoded again.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    AppendUtf8(out, unit);
  }
  return out;
}

// Points into the stream without copying, so the stream's bytes must outlive it.
struct Record {
  std::uint16_t type;
  const unsigned char* data;
  std::size_t size;
};

class RecordReader {
 public:
  RecordReader(std::string_view stream, std::size_t at)
      : data_(reinterpret_cast<const unsigned char*>(stream.data())),
        size_(stream.size()),
        at_(at) {}

  // The next record, or none at the end of the stream or at a record that
  // runs past it.
  std::optional<Record> Next() {
    // The first test keeps the unsigned subtraction from wrapping. Fewer than four bytes cannot
    // hold a header and count as a plain end, not as truncation.
    if (at_ > size_ || size_ - at_ < 4) return std::nullopt;
    const std::uint16_t type = U16(data_ + at_);
    const std::uint16_t length = U16(data_ + at_ + 2);
    if (size_ - at_ - 4 < length) {
      truncated_ = true;
      return std::nullopt;
    }
    Record record{type, data_ + at_ + 4, length};
    at_ += 4 + std::size_t{length};
    return record;
  }
  bool truncated() const { return truncated_; }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_;
  bool truncated_ = false;
};

}  // namespace

std::variant<BiffFormulas, BookError> ReadBiffFormulas(std::string_view stream) {
  BiffFormulas found;
  RecordReader globals(stream, 0);
  auto first = globals.Next();
  if (!first || first->type != kBof) return BookError{"not an .xls workbook (no BIFF8 workbook)"};

  // Number format id to whether its code shows a date; a repeated id takes the later code.
  std::map<std::uint16_t, bool> custom_date_formats;
  // Indexed by the position of the XF record, which is how FORMULA records refer to a cell format.
  std::vector<bool> date_xfs;
  std::optional<std::uint32_t> sheet_at;
  while (auto record = globals.Next()) {
    if (record->type == kEof) break;
    switch (record->type) {
      case kFilePass:
        found.encrypted = true;
        // Returns as a success with no results, so the caller has to look at the flag before
        // taking the empty list as a sheet without formulas.
        return found;
      case kBoundSheet:
        // Byte 5 is the sheet type, 0 for a worksheet. The first match is kept, in the order the
        // records come.
        if (record->size >= 6 && record->data[5] == 0 && !sheet_at) sheet_at = U32(record->data);
        break;
      case kFormat:
        if (record->size >= 5) {
          const std::uint16_t id = U16(record->data);
          const std::size_t count = U16(record->data + 2);
          const bool wide = (record->data[4] & 1) != 0;
          const std::string code =
              DecodeCharacters(record->data + 5, record->size - 5, count, wide);
          custom_date_formats[id] = IsDateFormatCode(code);
        }
        break;
      case kXf:
        if (record->size >= 4) {
          const std::uint16_t id = U16(record->data + 2);
          const auto custom = custom_date_formats.find(id);
          // The workbook's own format wins over the built-in meaning of the same id. The lookup
          // happens here, so a FORMAT record counts only for the XF records after it.
          date_xfs.push_back(custom != custom_date_formats.end() ? custom->second
                                                                 : IsBuiltInDateFormat(id));
        }
        break;
      default:
        break;
    }
  }
  // The loop also ends without an EOF record, so truncation has to be told apart here before the
  // sheet offset is relied on.
  if (globals.truncated()) return BookError{"the workbook is damaged or truncated"};
  if (!sheet_at) return BookError{"the workbook has no sheet"};
  if (*sheet_at >= stream.size()) return BookError{"the workbook is damaged (sheet offset)"};

  RecordReader sheet(stream, *sheet_at);
  auto bof = sheet.Next();
  // A BOF record at the offset shows that it lands on the start of a substream and not in the
  // middle of other data.
  if (!bof || bof->type != kBof) return BookError{"the workbook is damaged (sheet offset)"};

  constexpr std::size_t kNone = ~std::size_t{0};
  // An index and not a pointer, since adding results can move the vector's storage.
  std::size_t pending_string = kNone;  // the formula whose STRING comes next
  while (auto record = sheet.Next()) {
    if (record->type == kEof) break;
    if (record->type == kFormula && record->size >= 20) {
      // A new formula ends the wait of the one before, so a late STRING cannot land in the wrong
      // cell. Other records in between leave the wait as it is.
      pending_string = kNone;
      FormulaResult result{
          U16(record->data), U16(record->data + 2), CellKind::kNumber, 0, {}, false};
      const unsigned char* value = record->data + 6;
      const std::uint16_t xf = U16(record->data + 4);
      // These are the top 16 bits of the double. All ones there would be a NaN, so the pattern can
      // mark a result that isn't a number, with its kind in the first byte.
      if (U16(value + 6) == 0xFFFF) {
        switch (value[0]) {
          case 0:  // a string, in the STRING record that follows
            result.kind = CellKind::kText;
            // The index this result gets when it is pushed below.
            pending_string = found.results.size();
            break;
          case 1:
            result.kind = CellKind::kBoolean;
            break;
          case 2:
            result.kind = CellKind::kError;
            break;
          default:  // the empty string
            result.kind = CellKind::kText;
            break;
        }
      } else {
        // The value sits at an arbitrary address in the stream, so it is copied rather than read
        // through a double pointer.
        std::memcpy(&result.number, value, sizeof result.number);
        result.is_date = xf < date_xfs.size() && date_xfs[xf];
      }
      found.results.push_back(std::move(result));
    } else if (record->type == kString && pending_string != kNone && record->size >= 3) {
      const std::size_t count = U16(record->data);
      const bool wide = (record->data[2] & 1) != 0;
      std::string text = DecodeCharacters(record->data + 3, record->size - 3, count, wide);
      // A long result goes on in CONTINUE records, each with its own flags.
      std::size_t have = wide ? (record->size - 3) / 2 : record->size - 3;
      // Looks ahead on a copy, so that a record other than CONTINUE is still there for the main
      // loop.
      RecordReader ahead = sheet;
      // Counts characters, not bytes, as the width can change between records. A wide STRING of
      // 8223 bytes that announces 9000 characters holds (8223 - 3) / 2 = 4110, leaving 4890 to
      // find. If the CONTINUE records stop early, the text so far is kept.
      while (have < count) {
        auto more = ahead.Next();
        if (!more || more->type != kContinue || more->size < 1) break;
        const bool more_wide = (more->data[0] & 1) != 0;
        const std::size_t left = count - have;
        text += DecodeCharacters(more->data + 1, more->size - 1, left, more_wide);
        have += std::min(left, more_wide ? (more->size - 1) / 2 : more->size - 1);
        sheet = ahead;
      }
      found.results[pending_string].text = std::move(text);
      pending_string = kNone;
    }
  }
  return found;
}

}  // namespace kestrin::sheets
