/*
 * Builds .xls streams in memory, record by record, and checks what ReadBiffWorkbook makes of them.
 * Cell cases pass through Read, which turns a refusal into a test failure, and their sheet is
 * compared with a list of expected cells and an end row. Refusal cases pass through ReasonFor and
 * are compared with the whole sentence a user would get. Most BIFF8 streams come from Workbook,
 * whose default globals are those of Formats, so the format index in a cell's head is a position
 * in that list. Older file versions and damaged files are spelled out as raw records in the cases
 * themselves.
 */
#include "sheets/xls/biff_workbook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "support/biff_bytes.h"

namespace kestrin::sheets {
namespace {

using namespace std::string_literals;
using testing::Biff8String;
using testing::Biff8WideString;
using testing::BiffRecordList;
using testing::BiffSheet;
using testing::BiffStream;
using testing::BiffWorkbookStream;
using testing::BofData;
using testing::CellHead;
using testing::Le16;
using testing::Le32;
using testing::Le64;

// Cell formats: 0 General, 1 the built-in date 14, 2 "[h]:mm:ss", 3 "0.00".
BiffRecordList Formats() {
  // Builds a BIFF8 cell format (XF) record of 2 + 2 + 16 = 20 bytes, in which only the number
  // format at offset 2 varies. The Excel 95 case writes its own, with 12 bytes of filling instead
  // of 16, because that version's record is shorter.
  const auto Xf = [](std::uint16_t format) {
    return Le16(0) + Le16(format) + std::string(16, '\0');
  };
  // The order of the 0x00E0 records matters: a cell names its format by position among them,
  // counted from 0. CellHead(1, 0, 2), for example, takes the third one, which points to format
  // 164 and so to "[h]:mm:ss". Format 14 is built in and needs no 0x041E record. Add new formats
  // at the end, or the indexes in the cases shift.
  return {{0x041E, Le16(164) + Biff8String("[h]:mm:ss")},
          {0x041E, Le16(165) + Biff8String("0.00")},
          {0x00E0, Xf(0)},
          {0x00E0, Xf(14)},
          {0x00E0, Xf(164)},
          {0x00E0, Xf(165)}};
}

// Wraps the cells in a workbook with a single worksheet. The globals passed in replace the default
// ones instead of adding to them, so a case that needs both starts from a copy of Formats() and
// appends its own records.
std::string Workbook(const BiffRecordList& cells, const BiffRecordList& globals = Formats()) {
  // The 0 is the sheet's kind in the workbook's list and 0x0010 the type in its own BOF record;
  // both say worksheet. The case with a chart and a macro sheet uses 2 with 0x0020 and 1 with
  // 0x0040.
  return BiffWorkbookStream(globals, {BiffSheet{0, 0x0010, cells}});
}

// Result is the stored 8-byte field as it stands: Le64 for a number, Special for anything else. No
// formula tokens follow the 6 zero bytes, so what a case reads can come only from the stored
// result, not from a calculation.
std::string Formula(std::uint16_t row, std::uint16_t column, std::uint16_t xf,
                    const std::string& result) {
  return CellHead(row, column, xf) + result + std::string(6, '\0');
}
// Packs a formula result that is not a number into the same 8 bytes. The closing FF FF is what
// tells it apart: as the top of a little-endian double it would be a NaN, not an ordinary value.
// Kind 0 is a text held in a following STRING record, 1 a boolean, 2 an error and 3 an empty text.
std::string Special(std::uint8_t kind) {
  return std::string(1, static_cast<char>(kind)) + std::string(5, '\0') + "\xFF\xFF";
}

// Reads a stream that is expected to be accepted. Columns limits how many columns are kept,
// counted from the left.
BiffWorkbook Read(const std::string& stream, std::uint32_t columns = kMaxColumns) {
  auto read = ReadBiffWorkbook(stream, columns);
  if (auto* error = std::get_if<Failure>(&read)) {
    // ASSERT macros return without a value and so can't be used in a function that returns one.
    // ADD_FAILURE records the reason, and the empty workbook lets the caller's own checks run on.
    ADD_FAILURE() << Sentence(*error);
    return {};
  }
  // std::get gives a reference into the variant, so without the move the whole workbook would be
  // copied.
  return std::move(std::get<BiffWorkbook>(read));
}

// Gives the refusal as the sentence shown to the user. A stream that is read after all gives
// "(read)", which is no case's reason, so wrongly accepted input shows up as a plain mismatch.
std::string ReasonFor(const std::string& stream) {
  auto read = ReadBiffWorkbook(stream, kMaxColumns);
  if (auto* error = std::get_if<Failure>(&read)) return Sentence(*error);
  return "(read)";
}

// What one cell should read as.
struct Expected {
  std::uint32_t row, column;
  CellKind kind;
  // Compared for kNumber cells only, as is is_date; text is compared for kText cells only. The
  // other kinds are checked by kind alone.
  double number = 0;
  std::string text;
  bool is_date = false;
};

Expected Number(std::uint32_t row, std::uint32_t column, double value) {
  return {row, column, CellKind::kNumber, value, "", false};
}
// Differs from Number only in the flag. The value stays the serial number from the file, so 45356
// is expected as 45356 and not as a calendar date.
Expected Date(std::uint32_t row, std::uint32_t column, double value) {
  return {row, column, CellKind::kNumber, value, "", true};
}
// An empty text here still expects kText: a cell that holds "" is not the same as a kEmpty one.
Expected Text(std::uint32_t row, std::uint32_t column, std::string text) {
  return {row, column, CellKind::kText, 0, std::move(text), false};
}
// For cells whose kind is all that is compared. A boolean is checked to be a boolean, not to be
// true or false.
Expected Other(std::uint32_t row, std::uint32_t column, CellKind kind) {
  return {row, column, kind, 0, "", false};
}

// One stream and what it must read as. Cells that are not listed are not checked: formula_results
// leaves out the number at row 3, column 1, which is there only to come between a formula and its
// missing STRING record.
struct CellCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  std::string stream;
  std::vector<Expected> cells;
  // One past the last row that holds a cell, blank ones included: blanks in row 9 give 10.
  std::uint32_t end_row;
};

class CellTest : public ::testing::TestWithParam<CellCase> {};

// Rows are checked first, then each listed cell, with its place in the trace so that a failure
// names the cell.
TEST_P(CellTest, reads_as_excel_shows_it) {
  const BiffWorkbook book = Read(GetParam().stream);
  EXPECT_EQ(book.sheet.EndRow(), GetParam().end_row);
  for (const Expected& cell : GetParam().cells) {
    SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
    // A wrong kind ends the case here, since comparing values after it would only add noise.
    ASSERT_EQ(book.sheet.KindOf(cell.row, cell.column), cell.kind);
    if (cell.kind == CellKind::kNumber) {
      // Allows for rounding in the last bits, as with -0.05, which is stored as -5 and divided by
      // 100.
      EXPECT_DOUBLE_EQ(book.sheet.ReadNumber(cell.row, cell.column), cell.number);
      EXPECT_EQ(book.sheet.IsDate(cell.row, cell.column), cell.is_date);
    }
    if (cell.kind == CellKind::kText) {
      EXPECT_EQ(book.sheet.ReadText(cell.row, cell.column), cell.text);
    }
  }
}

// Packs a number into the 4-byte RK form: the value in the upper 30 bits, bit 1 set for an integer
// and bit 0 for a value to be divided by 100. The caller passes the value before that division, so
// Rk(-5, true, true) reads as -0.05.
std::string Rk(double value, bool integer, bool hundredths) {
  std::uint32_t rk;
  if (integer) {
    // Two bits up leaves room for the flags: 7 becomes 28, and 30 with the integer bit. The cast
    // goes through a signed type because converting a negative double straight to an unsigned one
    // is undefined. The value must fit in 30 signed bits.
    rk = static_cast<std::uint32_t>(static_cast<std::int32_t>(value) << 2) | 2;
  } else {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    // Only the upper half of the double is stored, and its lowest two bits are taken by the flags.
    // The value must therefore have its low 34 bits zero, as 1.5, 0.5 and 45356 do; one like 0.1
    // would lose digits and could set a flag by accident.
    rk = static_cast<std::uint32_t>(bits >> 32);
  }
  return Le32(rk | (hundredths ? 1 : 0));
}

// A BIFF5 FONT record of this character set.
std::string Font(std::uint8_t character_set) {
  // Five 16-bit fields and two single bytes come first, which puts the character set at offset 12.
  // The zero bytes need the s suffix, since a plain literal would end at its first zero and add
  // nothing.
  return Le16(200) + Le16(0) + Le16(0x7FFF) + Le16(400) + Le16(0) + "\0\0"s +
         static_cast<char>(character_set) + "\0\x05Arial"s;
}

// BIFF2: row, column, three bytes of cell attributes (format 0), then the value.
std::string Biff2Head(std::uint16_t row, std::uint16_t column, std::uint8_t format = 0) {
  // The zeros are appended as characters because a "\0" literal would add no byte. The first
  // attribute byte picks the XF and stays 0 here; the date cell of the Excel 2 case writes its
  // attributes by hand, with a 1 there, to get the second XF.
  return Le16(row) + Le16(column) + std::string(1, '\0') + static_cast<char>(format) + '\0';
}

// Each case puts one habit of real files into the smallest stream that shows it. In
// excel_2_file_with_later_records, cell format 63 is not an index itself: it refers to the number
// in the 0x0044 record before it, here 1, so the cell takes the second 0x0043 record and its
// m/d/yy format and reads as a date. Literals with zero bytes inside need the s suffix, or they
// are cut short. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    biff_workbook, CellTest,
    ::testing::Values(
        CellCase{"booleans_and_errors_read_as_empty",
                 Workbook({{0x0205, CellHead(0, 0, 0) + "\x01\x00"s},
                           {0x0205, CellHead(1, 0, 0) + "\x07\x01"s},
                           {0x0006, Formula(2, 0, 0, Special(1))},
                           {0x0006, Formula(3, 0, 0, Special(2))}}),
                 {Other(0, 0, CellKind::kBoolean), Other(1, 0, CellKind::kError),
                  Other(2, 0, CellKind::kBoolean), Other(3, 0, CellKind::kError)},
                 4},
        CellCase{"blank_cells_count_toward_the_end_row",
                 Workbook({{0x0203, CellHead(0, 0, 0) + Le64(1)},
                           {0x0201, CellHead(5, 0, 3)},
                           {0x00BE, Le16(9) + Le16(1) + Le16(3) + Le16(3) + Le16(2)}}),
                 {Number(0, 0, 1), Other(5, 0, CellKind::kBlank), Other(9, 2, CellKind::kBlank)},
                 10},
        CellCase{"dates_times_and_elapsed_times_keep_their_whole_number",
                 Workbook({{0x0203, CellHead(0, 0, 1) + Le64(60)},
                           {0x0203, CellHead(1, 0, 2) + Le64(10.632)},
                           {0x0203, CellHead(2, 0, 3) + Le64(10.632)}}),
                 {Date(0, 0, 60), Date(1, 0, 10.632), Number(2, 0, 10.632)},
                 3},
        CellCase{"rk_mulrk_and_number_cells",
                 Workbook({{0x027E, CellHead(0, 0, 0) + Rk(123456789, true, false)},
                           {0x027E, CellHead(0, 1, 0) + Rk(-5, true, true)},
                           {0x027E, CellHead(0, 2, 1) + Rk(45356, false, false)},
                           {0x00BD, Le16(1) + Le16(0) + Le16(0) + Rk(7, true, false) + Le16(3) +
                                        Rk(1.5, false, false) + Le16(1)},
                           {0x0203, CellHead(2, 0, 0) + Le64(202020202)}}),
                 {Number(0, 0, 123456789), Number(0, 1, -0.05), Date(0, 2, 45356), Number(1, 0, 7),
                  Number(1, 1, 1.5), Number(2, 0, 202020202)},
                 3},
        CellCase{"formula_results",
                 Workbook({{0x0006, Formula(0, 0, 1, Le64(45356))},
                           {0x0006, Formula(1, 0, 0, Special(0))},
                           {0x0207, Biff8WideString(u"Zo\u00EB")},
                           {0x0006, Formula(2, 0, 0, Special(3))},
                           {0x0006, Formula(3, 0, 0, Special(0))},  // its STRING record is lost
                           {0x0203, CellHead(3, 1, 0) + Le64(1)}}),
                 {Date(0, 0, 45356), Text(1, 0, "Zo\xC3\xAB"), Text(2, 0, ""), Text(3, 0, "")},
                 4},
        CellCase{"a_string_result_goes_on_in_continue_records",
                 Workbook({{0x0006, Formula(0, 0, 0, Special(0))},
                           {0x0207, Le16(5) + "\x00"
                                              "ab"s},
                           {0x003C,
                            "\x01"
                            "c\x00\xE9\x00\x3A\x26"s}}),
                 {Text(0, 0, "abc\xC3\xA9\xE2\x98\xBA")},
                 1},
        CellCase{
            "shared_strings_across_continue_records",
            Workbook({{0x00FD, CellHead(0, 0, 0) + Le32(0)},
                      {0x00FD, CellHead(0, 1, 0) + Le32(1)},
                      {0x00FD, CellHead(1, 0, 0) + Le32(2)},
                      {0x00FD, CellHead(1, 1, 0) + Le32(99)}},
                     [] {
                       // The table holds three strings, so the cell that asks for number 99 is
                       // expected to read as an empty text and not to make the file fail.
                       BiffRecordList globals = Formats();
                       // "TIN", then "Caf\u00E9 Co" split inside its characters
                       // (8-bit, then UTF-16), then a rich string with
                       // phonetic data.
                       globals.emplace_back(0x00FC, Le32(3) + Le32(3) + Biff8String("TIN") +
                                                        Le16(7) +
                                                        "\x00"
                                                        "Caf"s);
                       // The second string announces 7 characters and has had 3, "Caf", so 4 are
                       // left. Characters that go on in a new record start with a fresh flags
                       // byte, here 1 for UTF-16. The third string's flags 0x0C announce
                       // formatting runs and phonetic data: one run, the 4 zero bytes after "Ann",
                       // and 6 phonetic bytes.
                       globals.emplace_back(0x003C, "\x01"s + Le16(0xE9) + Le16(' ') + Le16('C') +
                                                        Le16('o') + Le16(3) + "\x0C"s + Le16(1) +
                                                        Le32(6) + "Ann" + Le32(0));
                       // These are the 6 phonetic bytes announced above. They have no flags byte
                       // in front, because only characters that are carried on get one.
                       globals.emplace_back(0x003C, std::string(6, '\x7F'));
                       return globals;
                     }()),
            {Text(0, 0, "TIN"), Text(0, 1, "Caf\xC3\xA9 Co"), Text(1, 0, "Ann"), Text(1, 1, "")},
            2},
        CellCase{
            "the_first_worksheet_after_a_chart_and_a_macro_sheet",
            BiffWorkbookStream(Formats(),
                               {BiffSheet{2, 0x0020, {{0x0203, CellHead(0, 0, 0) + Le64(1)}}},
                                BiffSheet{1, 0x0040, {{0x0203, CellHead(0, 0, 0) + Le64(2)}}},
                                BiffSheet{0, 0x0010, {{0x0203, CellHead(0, 0, 0) + Le64(3)}}},
                                BiffSheet{0, 0x0010, {{0x0203, CellHead(0, 0, 0) + Le64(4)}}}}),
            {Number(0, 0, 3)},
            1},
        CellCase{"a_chart_inside_the_worksheet_is_passed_over",
                 Workbook({{0x0203, CellHead(0, 0, 0) + Le64(1)},
                           {0x0809, BofData(0x0600, 0x0020)},
                           {0x0203, CellHead(7, 0, 0) + Le64(9)},
                           {0x000A, ""},
                           {0x0203, CellHead(1, 0, 0) + Le64(2)}}),
                 {Number(0, 0, 1), Number(1, 0, 2)},
                 2},
        CellCase{"excel_95_byte_strings_through_the_code_page",
                 BiffWorkbookStream(
                     {{0x0042, Le16(1251)},
                      {0x041E, Le16(164) + "\x09[h]:mm:ss"s},
                      {0x00E0, Le16(0) + Le16(164) + std::string(12, '\0')}},
                     {BiffSheet{0,
                                0x0010,
                                {{0x0204, CellHead(0, 0, 0) + Le16(4) + "\xC8\xE2\xE0\xED"s},
                                 {0x00D6, CellHead(0, 1, 0) + Le16(2) + "\x80x" + "\x00"s},
                                 {0x0203, CellHead(1, 0, 0) + Le64(1.25)}}}},
                     0x0500),
                 {Text(0, 0, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"), Text(0, 1, "\xD0\x82x"),
                  Date(1, 0, 1.25)},
                 2},
        CellCase{
            "excel_95_without_a_code_page_is_windows_1252",
            BiffWorkbookStream(
                {},
                {BiffSheet{0, 0x0010, {{0x0204, CellHead(0, 0, 0) + Le16(6) + "Caf\xE9 \x80"s}}}},
                0x0500),
            {Text(0, 0, "Caf\xC3\xA9 \xE2\x82\xAC")},
            1},
        CellCase{"excel_2_single_sheet_file",
                 BiffStream({{0x0009, Le16(2) + Le16(0x0010)},
                             {0x001E, "\x07General"s},
                             {0x001E, "\x08m/d/yyyy"s},
                             {0x0043, "\x00\x00\x00\x00"s},
                             {0x0043, "\x00\x00\x01\x00"s},
                             {0x0004, Biff2Head(0, 0) + "\x03TIN"s},
                             {0x0002, Biff2Head(1, 0) + Le16(4321)},
                             {0x0003, Le16(2) + Le16(0) + "\x01\x00\x00"s + Le64(45356)},
                             {0x0005, Biff2Head(3, 0) + "\x01\x00"s},
                             {0x0006, Biff2Head(4, 0) + Special(0) + "\x00\x00"s},
                             {0x0007, "\x02ok"s},
                             {0x0001, Biff2Head(6, 0)},
                             {0x000A, ""}}),
                 {Text(0, 0, "TIN"), Number(1, 0, 4321), Date(2, 0, 45356),
                  Other(3, 0, CellKind::kBoolean), Text(4, 0, "ok"), Other(6, 0, CellKind::kBlank)},
                 7},
        CellCase{"a_shared_string_over_an_empty_continue_and_a_stray_byte",
                 Workbook({{0x00FD, CellHead(0, 0, 0) + Le32(0)},
                           {0x00FD, CellHead(1, 0, 0) + Le32(1)},
                           {0x00FD, CellHead(2, 0, 0) + Le32(2)}},
                          [] {
                            BiffRecordList globals = Formats();
                            // 1,000 characters: 600 in the table's record, an
                            // empty CONTINUE, then the other 400.
                            globals.emplace_back(0x00FC, Le32(3) + Le32(3) + Le16(1000) + "\x00"s +
                                                             std::string(600, 'a'));
                            // Not even a flags byte is in this record, so the reader must go on to
                            // the next one before it looks for the flags.
                            globals.emplace_back(0x003C, "");
                            // After the 400 characters that complete the first string, the second
                            // begins in the same record: 7 UTF-16 characters, of which "Th" fits
                            // here.
                            globals.emplace_back(0x003C, "\x00"s + std::string(400, 'b') + Le16(7) +
                                                             "\x01"s + Le16('T') + Le16('h'));
                            // A record that ends half a character in, as some
                            // writers leave them: the stray byte is passed over.
                            globals.emplace_back(0x003C, "\x01"s + Le16('L') + Le16('C') + "\x00"s);
                            // The last three characters, so 2 + 2 + 3 makes the 7 announced. Had
                            // the stray byte been joined to this record, the flags and everything
                            // after them would be off by one. "next" follows in 8-bit form to show
                            // that the reader is still in step.
                            globals.emplace_back(0x003C, "\x01"s + Le16('s') + Le16('i') +
                                                             Le16('o') + Le16(4) + "\x00next"s);
                            return globals;
                          }()),
                 {Text(0, 0, std::string(600, 'a') + std::string(400, 'b')), Text(1, 0, "ThLCsio"),
                  Text(2, 0, "next")},
                 3},
        CellCase{"cells_outside_the_declared_bounds_are_read",
                 Workbook({{0x0200, Le32(0) + Le32(2) + Le16(0) + Le16(2) + Le16(0)},
                           {0x0208, Le16(0) + Le16(0) + Le16(2) + Le16(255) + std::string(8, '\0')},
                           {0x0203, CellHead(0, 0, 0) + Le64(1)},
                           {0x0203, CellHead(0, 5, 0) + Le64(2)},
                           {0x0208, Le16(1) + Le16(0) + Le16(1) + Le16(255) + std::string(8, '\0')},
                           {0x0203, CellHead(1, 3, 0) + Le64(3)},
                           {0x0203, CellHead(9, 1, 0) + Le64(4)}}),
                 {Number(0, 0, 1), Number(0, 5, 2), Number(1, 3, 3), Number(9, 1, 4)},
                 10},
        CellCase{"excel_95_without_a_code_page_takes_its_fonts_character_set",
                 BiffWorkbookStream(
                     {{0x0031, Font(204)}, {0x0031, Font(0)}},
                     {BiffSheet{
                         0, 0x0010, {{0x0204, CellHead(0, 0, 0) + Le16(4) + "\xC8\xE2\xE0\xED"s}}}},
                     0x0500),
                 {Text(0, 0, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD")},
                 1},
        CellCase{"excel_95_code_page_goes_before_its_fonts",
                 BiffWorkbookStream(
                     {{0x0031, Font(204)}, {0x0042, Le16(1252)}},
                     {BiffSheet{0, 0x0010, {{0x0204, CellHead(0, 0, 0) + Le16(2) + "\xC8\xE9"s}}}},
                     0x0500),
                 {Text(0, 0, "\xC3\x88\xC3\xA9")},
                 1},
        CellCase{
            "excel_2_file_with_later_records",
            BiffStream({{0x0009, Le16(2) + Le16(0x0010)},
                        {0x001E, "\x07General"s},
                        {0x041E, Le16(1) + "\x06m/d/yy"s},  // Excel 4.0's layout
                        {0x0043, "\x00\x00\x00\x00"s},
                        {0x0043, "\x00\x00\x01\x00"s},
                        {0x0000, Le16(0) + Le16(3) + Le16(0) + Le16(2)},
                        {0x0204, CellHead(0, 0, 60) + Le16(3) + "TIN"},
                        {0x0044, Le16(1)},
                        {0x0203, CellHead(1, 0, 63) + Le64(45356)},
                        {0x027E, CellHead(2, 0, 0) + Rk(7, true, false)},
                        {0x0201, CellHead(3, 1, 70)},
                        {0x000A, ""}}),
            {Text(0, 0, "TIN"), Date(1, 0, 45356), Number(2, 0, 7), Other(3, 1, CellKind::kBlank)},
            4},
        CellCase{"empty_strings_written_without_their_flags_byte",
                 Workbook({{0x0204, CellHead(0, 0, 0) + Le16(0)},
                           {0x00D6, CellHead(0, 1, 0) + Le16(0)},
                           {0x0006, Formula(1, 0, 0, Special(0))},
                           {0x0207, Le16(0)},
                           {0x0203, CellHead(1, 1, 4) + Le64(7)}},
                          [] {
                            BiffRecordList globals = Formats();
                            globals.emplace_back(0x041E, Le16(166) + Le16(0));  // an empty code
                            // Formats() fills positions 0 to 3, so this is cell format 4, the one
                            // the number in row 1, column 1 names. An empty format code must leave
                            // it a plain number.
                            globals.emplace_back(0x00E0,
                                                 Le16(0) + Le16(166) + std::string(16, '\0'));
                            return globals;
                          }()),
                 {Text(0, 0, ""), Text(0, 1, ""), Text(1, 0, ""), Number(1, 1, 7)},
                 2},
        CellCase{
            "excel_2_cell_records_in_a_later_sheet",
            Workbook({{0x0004, Biff2Head(0, 0) + "\x03TIN"s},
                      {0x0002, Biff2Head(0, 1) + Le16(4321)},
                      {0x0003, Biff2Head(1, 0) + Le64(1234.5)},
                      {0x0001, Biff2Head(2, 0)},
                      {0x0005, Biff2Head(3, 0) + "\x01\x00"s},
                      {0x0006, Formula(4, 0, 1, Le64(45356))}}),  // BIFF8's own formula
            {Text(0, 0, "TIN"), Number(0, 1, 4321), Number(1, 0, 1234.5),
             Other(2, 0, CellKind::kBlank), Other(3, 0, CellKind::kBoolean), Date(4, 0, 45356)},
            5},
        CellCase{"a_bare_excel_95_worksheet_behind_a_short_bof_without_a_version",
                 BiffStream({{0x0809, Le16(0) + Le16(0x0010) + Le16(0)},
                             {0x0204, CellHead(0, 0, 0) + Le16(7) + "BIFF3-5"},
                             {0x0203, CellHead(1, 0, 0) + Le64(45356)},
                             {0x0003, Biff2Head(1, 1) + Le64(1234.5678)},
                             {0x027E, CellHead(1, 2, 0) + Rk(4321, true, false)},
                             {0x000A, ""}}),
                 {Text(0, 0, "BIFF3-5"), Number(1, 0, 45356), Number(1, 1, 1234.5678),
                  Number(1, 2, 4321)},
                 2},
        CellCase{"a_bare_excel_97_worksheet",
                 BiffStream({{0x0809, BofData(0x0600, 0x0010)},
                             {0x0204, CellHead(0, 0, 0) + Biff8String("TIN")},
                             {0x0203, CellHead(1, 0, 0) + Le64(45356)},
                             {0x000A, ""}}),
                 {Text(0, 0, "TIN"), Number(1, 0, 45356)},
                 2},
        CellCase{"a_16_byte_bof_without_a_version_is_excel_97s",
                 BiffStream({{0x0809, BofData(0, 0x0010)},
                             {0x0204, CellHead(0, 0, 0) + Biff8WideString(u"Zo\u00EB")},
                             {0x000A, ""}}),
                 {Text(0, 0, "Zo\xC3\xAB")},
                 1},
        CellCase{"excel_3_and_4_single_sheet_files",
                 BiffStream({{0x0409, Le16(0) + Le16(0x0010)},
                             {0x041E, "\x00\x00\x07General"s},
                             {0x041E, "\x00\x00\x05hh:mm"s},
                             {0x0443, "\x00\x00"s + std::string(10, '\0')},
                             {0x0443, "\x00\x01"s + std::string(10, '\0')},
                             {0x0204, CellHead(0, 0, 0) + Le16(3) + "abc"},
                             {0x027E, CellHead(1, 0, 1) + Rk(0.5, false, false)},
                             {0x0406, Formula(2, 0, 0, Le64(12))},
                             {0x000A, ""}}),
                 {Text(0, 0, "abc"), Date(1, 0, 0.5), Number(2, 0, 12)},
                 3}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// With 2 columns kept, only 0 and 1 are stored. The number in column 3 is dropped, and the blank
// in column 9 of row 6 still makes the end row 7.
TEST(biff_workbook, cells_right_of_the_kept_columns_only_count_rows) {
  const BiffWorkbook book = Read(Workbook({{0x0203, CellHead(0, 0, 0) + Le64(1)},
                                           {0x0203, CellHead(4, 3, 0) + Le64(2)},
                                           {0x0201, CellHead(6, 9, 0)}}),
                                 2);
  EXPECT_EQ(book.sheet.EndRow(), 7u);
  EXPECT_EQ(book.sheet.KindOf(4, 3), CellKind::kEmpty);
}

// The date system comes from record 0x0022 in the globals. The second workbook, without that
// record, checks that the default is the 1900 system.
TEST(biff_workbook, the_1904_date_system) {
  BiffRecordList globals = Formats();
  globals.emplace_back(0x0022, Le16(1));
  EXPECT_TRUE(Read(Workbook({}, globals)).date_1904);
  EXPECT_FALSE(Read(Workbook({})).date_1904);
}

// A stream that must be refused, with the exact sentence expected. Rewording a message in the
// reader means changing it here too.
struct RefusalCase {
  const char* name;
  std::string stream;
  const char* reason;
};

// A fixture has a single parameter type, so the refusals need their own class beside CellTest.
class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, says_why) { EXPECT_EQ(ReasonFor(GetParam().stream), GetParam().reason); }

// Shortens a finished stream while leaving the record lengths in it untouched, so the last record
// promises more bytes than there are. Size must be below the stream's own, as resize would
// otherwise pad it with zeros.
std::string Cut(std::string bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Several cases sit right beside accepted ones. A label that announces 1 character but ends there
// is refused, while one that announces 0 without a flags byte is read as empty. A 0x0409 BOF is
// refused with type 0x0100, a workbook, but read with 0x0010, a worksheet. The sheet offset
// 0x7FFFFFF0 lies far past its short stream and has a message of its own, apart from the general
// one for damage.
INSTANTIATE_TEST_SUITE_P(
    biff_workbook, RefusalTest,
    ::testing::Values(
        RefusalCase{"encrypted", Workbook({}, {{0x002F, std::string(54, '\0')}}),
                    "the workbook is encrypted (password protected)"},
        RefusalCase{"encrypted_excel_2",
                    BiffStream({{0x0009, Le16(2) + Le16(0x0010)}, {0x002F, "\0\0\0\0"s}}),
                    "the workbook is encrypted (password protected)"},
        RefusalCase{"cut_inside_the_globals", Cut(Workbook({}), 30),
                    "the workbook is damaged or truncated"},
        RefusalCase{"cut_inside_the_sheet",
                    Cut(Workbook({{0x0203, CellHead(0, 0, 0) + Le64(1)}}),
                        Workbook({{0x0203, CellHead(0, 0, 0) + Le64(1)}}).size() - 10),
                    "the workbook is damaged or truncated"},
        RefusalCase{"a_number_record_too_short", Workbook({{0x0203, CellHead(0, 0, 0) + "\0\0"s}}),
                    "the workbook is damaged or truncated"},
        RefusalCase{"a_shared_string_index_record_too_short",
                    Workbook({{0x00FD, CellHead(0, 0, 0)}}),
                    "the workbook is damaged or truncated"},
        RefusalCase{"a_label_longer_than_its_record",
                    Workbook({{0x0204, CellHead(0, 0, 0) + Le16(200) + "\0abc"s}}),
                    "the workbook is damaged or truncated"},
        RefusalCase{"a_label_without_its_characters",
                    Workbook({{0x0204, CellHead(0, 0, 0) + Le16(1)}}),
                    "the workbook is damaged or truncated"},
        RefusalCase{"a_format_longer_than_its_record",
                    Workbook({}, {{0x041E, Le16(164) + Le16(0xFFFF) + "\0abc"s}}),
                    "the workbook is damaged or truncated"},
        RefusalCase{"a_sheet_offset_past_the_stream",
                    BiffStream({{0x0809, BofData(0x0600, 0x0005)},
                                {0x0085, Le32(0x7FFFFFF0) + "\0\0\1\0S"s},
                                {0x000A, ""}}),
                    "the workbook is damaged (sheet offset)"},
        RefusalCase{"only_a_chart", BiffWorkbookStream({}, {BiffSheet{2, 0x0020, {}}}),
                    "the workbook has no worksheet (only charts, macro sheets or modules)"},
        RefusalCase{"no_sheet_at_all", BiffWorkbookStream({}, {}), "the workbook has no sheet"},
        RefusalCase{"an_excel_4_workbook", BiffStream({{0x0409, Le16(0) + Le16(0x0100)}}),
                    "the workbook is an Excel 4.0 workbook, which is not read"},
        RefusalCase{"no_bof", BiffStream({{0x0203, std::string(14, '\0')}}),
                    "not an .xls workbook"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace kestrin::sheets
