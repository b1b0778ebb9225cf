/*
 * Feeds ReadBiffFormulas small workbook streams put together in memory. The helpers each build the
 * data of one record, Stream adds the headers, and Workbook joins the globals and one sheet, whose
 * offset must match the bytes before it. The tests then check cached numbers and texts, the sign
 * of encryption and the errors for damaged streams.
 */
#include "sheets/biff_formulas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrin::sheets {
namespace {

// A BIFF8 workbook stream built record by record.
class Stream {
 public:
  // A record is its type and the length of its data, 16 bits each, then the data. The length is
  // cast, so data must stay below 64 KiB.
  Stream& Record(std::uint16_t type, const std::string& data) {
    Put16(bytes_, type);
    Put16(bytes_, static_cast<std::uint16_t>(data.size()));
    bytes_ += data;
    return *this;
  }
  std::size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

  // BIFF stores the low byte first: 0x0809 becomes 09 08.
  static void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  static void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
  }

 private:
  std::string bytes_;
};

// The length 4 is given because the literal holds zero bytes, at the first of which it would
// otherwise end.
std::string Bof() { return std::string("\x00\x06\x10\x00", 4) + std::string(12, '\0'); }

// Gives 9 bytes, 4 of offset and 5 of state, type and name; Workbook counts on that size.
std::string BoundSheet(std::uint32_t at) {
  std::string data;
  Stream::Put32(data, at);
  data += std::string("\x00\x00\x01\x00S", 5);  // visible worksheet named "S"
  return data;
}

std::string Xf(std::uint16_t format) {
  std::string data(2, '\0');
  Stream::Put16(data, format);
  return data + std::string(16, '\0');
}

// Row, column and format index take 6 bytes, the cached value 8 and the rest 6. The double is
// copied in the host's byte order, which matches the file's on little-endian machines.
std::string FormulaNumber(std::uint16_t row, std::uint16_t col, std::uint16_t xf, double value) {
  std::string data;
  Stream::Put16(data, row);
  Stream::Put16(data, col);
  Stream::Put16(data, xf);
  char raw[8];
  std::memcpy(raw, &value, 8);
  data.append(raw, 8);
  return data + std::string(6, '\0');
}

// FF FF at the end of the value says it is not a number, and the leading 0 that it is a string,
// whose text follows in a STRING record.
std::string FormulaString(std::uint16_t row, std::uint16_t col) {
  std::string data;
  Stream::Put16(data, row);
  Stream::Put16(data, col);
  Stream::Put16(data, 0);
  data += std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
  return data + std::string(6, '\0');
}

// Globals with two cell formats (0: General, 1: built-in date 14), then the
// sheet's records.
std::string Workbook(const std::vector<std::pair<std::uint16_t, std::string>>& sheet_records,
                     bool encrypted = false) {
  Stream globals;
  globals.Record(0x0809, Bof());
  if (encrypted) globals.Record(0x002F, std::string(6, '\0'));
  globals.Record(0x00E0, Xf(0)).Record(0x00E0, Xf(14));
  // Counted ahead, as the offset is itself part of the globals: 4 for a header and 9 of data, then
  // 4 for the empty EOF. Unencrypted, 68 bytes come before, so the sheet starts at 85.
  const std::size_t sheet_at = globals.size() + 4 + 9 + 4;  // after BOUNDSHEET and EOF
  globals.Record(0x0085, BoundSheet(static_cast<std::uint32_t>(sheet_at)));
  globals.Record(0x000A, "");
  Stream sheet;
  sheet.Record(0x0809, Bof());
  for (const auto& [type, data] : sheet_records) sheet.Record(type, data);
  sheet.Record(0x000A, "");
  return globals.bytes() + sheet.bytes();
}

// The reference points into `read`, so the caller must keep that alive while using it. After an
// error the test fails but goes on with an empty result.
const BiffFormulas& Found(const std::variant<BiffFormulas, BookError>& read) {
  if (auto* error = std::get_if<BookError>(&read)) ADD_FAILURE() << error->reason;
  static const BiffFormulas none;
  return std::holds_alternative<BiffFormulas>(read) ? std::get<BiffFormulas>(read) : none;
}

TEST(biff_formulas, cached_numbers_carry_their_cell_format) {
  const auto read = ReadBiffFormulas(Workbook(
      {{0x0006, FormulaNumber(3, 0, 1, 45356)}, {0x0006, FormulaNumber(4, 1, 0, 202020202)}}));
  const auto& found = Found(read);
  ASSERT_EQ(found.results.size(), 2u);
  EXPECT_EQ(found.results[0].row, 3u);
  EXPECT_EQ(found.results[0].number, 45356);
  EXPECT_TRUE(found.results[0].is_date);
  EXPECT_EQ(found.results[1].column, 1u);
  EXPECT_FALSE(found.results[1].is_date);
}

TEST(biff_formulas, a_string_result_is_read_across_continue_records) {
  std::string string_record;
  Stream::Put16(string_record, 5);
  // The literal is split because a hex escape takes in every hex digit after it, and "a" and "b"
  // are such digits.
  string_record += std::string(
      "\x00"
      "ab",
      3);  // two 8-bit characters here
  // ...and three UTF-16 ones in the CONTINUE record, each with its own flags.
  const std::string more = std::string(
      "\x01"
      "c\x00\xE9\x00\x3A\x26",
      7);
  const auto read = ReadBiffFormulas(
      Workbook({{0x0006, FormulaString(1, 0)}, {0x0207, string_record}, {0x003C, more}}));
  const auto& found = Found(read);
  ASSERT_EQ(found.results.size(), 1u);
  EXPECT_EQ(found.results[0].kind, CellKind::kText);
  EXPECT_EQ(found.results[0].text, "abc\xC3\xA9\xE2\x98\xBA");
}

TEST(biff_formulas, an_encrypted_workbook_is_told) {
  EXPECT_TRUE(Found(ReadBiffFormulas(Workbook({}, true))).encrypted);
}

TEST(biff_formulas, lengths_and_offsets_past_the_stream_are_refused) {
  std::string cut = Workbook({});
  // The BOF record takes 20 bytes, so the cut leaves the next record its header and 6 of the 20
  // bytes it announces.
  cut.resize(30);  // inside the globals
  const auto truncated = ReadBiffFormulas(cut);
  ASSERT_TRUE(std::holds_alternative<BookError>(truncated));
  EXPECT_EQ(std::get<BookError>(truncated).reason, "the workbook is damaged or truncated");

  Stream globals;
  // The stream is only 37 bytes long, far short of the offset given for the sheet.
  globals.Record(0x0809, Bof()).Record(0x0085, BoundSheet(0x7FFFFFF0)).Record(0x000A, "");
  const auto far = ReadBiffFormulas(globals.bytes());
  ASSERT_TRUE(std::holds_alternative<BookError>(far));
  EXPECT_EQ(std::get<BookError>(far).reason, "the workbook is damaged (sheet offset)");

  // A FORMULA record too short to hold its value is passed over.
  const auto short_formula = ReadBiffFormulas(Workbook({{0x0006, std::string(10, '\0')}}));
  // Ten bytes hold the row, column and format but only 4 of the value's 8.
  EXPECT_TRUE(Found(short_formula).results.empty());
}

}  // namespace
}  // namespace kestrin::sheets
