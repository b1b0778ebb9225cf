/*
 * Checks how the columns of a sheet are assigned to the payee fields. Each case is a small grid
 * that SheetOf turns into a Sheet; FindListColumns reads it, and the result is compared by
 * reading, header row, column indexes, TIN type and the reason a header was not followed. The
 * outcomes are columns found by their headers, columns taken by position, and a first row that is
 * itself a payee. Further tests cover column letters and the sentences that describe a result.
 * Cases count rows and columns from 0, while the messages count rows from 1 and give columns
 * letters.
 */
#include "prepare/list_columns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrin {
namespace {

using sheets::Sheet;

// A cell: a text, a number, a date (a number formatted as one) or nothing.
struct Date {
  // Wrapping the serial gives dates a type of their own in the variant; two plain doubles could
  // not be told apart by std::get_if.
  double serial;
};
using Cell = std::variant<std::monostate, std::string, double, Date>;
using Rows = std::vector<std::vector<Cell>>;

// Builds the sheet row by row and left to right, with the position in the nested vectors as the
// cell's row and column.
Sheet SheetOf(const Rows& rows) {
  Sheet sheet;
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    for (std::uint32_t c = 0; c < rows[r].size(); ++c) {
      const Cell& cell = rows[r][c];
      // A variant holds one alternative, so at most one of these three tests succeeds. An empty
      // cell matches none and leaves a gap, without shifting the cells after it.
      if (const auto* text = std::get_if<std::string>(&cell)) sheet.AddText(r, c, *text);
      if (const auto* number = std::get_if<double>(&cell)) sheet.AddNumber(r, c, *number, false);
      if (const auto* date = std::get_if<Date>(&cell)) sheet.AddNumber(r, c, date->serial, true);
    }
    // Called for every row, including one like `R{}` that added no cell, so blank rows are noted
    // too.
    sheet.NoteRow(r);
  }
  // Comes once, after the last cell and row have been added.
  sheet.Finish();
  return sheet;
}

// Stands for a field that no column supplies.
constexpr std::uint32_t X = kNoColumn;

// Where each field is read from: TIN, name, first, middle, last, type, account.
struct Where {
  // The defaults are the plain reading by position, TIN in A and name in B, so `{}` is a complete
  // expectation and `{.account = 2}` changes one field of it. Designated initializers have to
  // follow this order of declaration.
  std::uint32_t tin = 0, name = 1, first = X, middle = X, last = X, type = X, account = X;
  // Compares all seven fields, so a case also asserts the ones it leaves at their defaults, such
  // as an account that must not be found.
  bool operator==(const Where&) const = default;
};

// The values are matched to Where by order alone. All of them are column indexes, so two in the
// wrong places would still compile; keep this list in step with the declaration.
Where WhereOf(const ListColumns& c) {
  return {c.tin.index,       c.name.index, c.first_name.index, c.middle_name.index,
          c.last_name.index, c.type.index, c.account.index};
}

// `what` is both the printed description and the source of the test's name. `header_row` counts
// from 0 and is also 0 where no header row is used, so it means something only together with
// `reading`.
struct ColumnsCase {
  const char* what;
  Rows rows;
  ListReading reading;
  std::uint32_t header_row;
  Where where;
  const char* tin_type = "";
  const char* not_followed = "";
};

// Prints the description alone, which keeps the nested rows and variants out of failure messages.
void PrintTo(const ColumnsCase& c, std::ostream* out) { *out << c.what; }

class ListColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ListColumnsTest, finds_the_header_row_and_the_columns_it_names) {
  // The sheet is a temporary that is gone after this statement, so the checks below need a
  // ListColumns that does not point into it.
  const ListColumns columns = FindListColumns(SheetOf(GetParam().rows));
  EXPECT_EQ(columns.reading, GetParam().reading);
  EXPECT_EQ(columns.header_row, GetParam().header_row);
  EXPECT_EQ(WhereOf(columns), GetParam().where);
  EXPECT_EQ(columns.tin_type, GetParam().tin_type);
  EXPECT_EQ(columns.header_not_followed, GetParam().not_followed);
}

using R = std::vector<Cell>;
using S = std::string;
constexpr auto kPosition = ListReading::kByPosition;
constexpr auto kHeader = ListReading::kByHeader;
constexpr auto kNoHeader = ListReading::kNoHeader;

// Puts `titles` rows above the header, a title and a blank one by turns, and one payee below it.
// The header's index therefore equals `titles`: with 3 the rows are title, blank, title, header,
// and the header is row 3 counted from 0.
Rows TitleRowsThen(int titles, const R& header) {
  Rows rows;
  for (int i = 0; i < titles; ++i) rows.push_back(i % 2 == 0 ? R{S("Vendor list")} : R{});
  rows.push_back(header);
  rows.push_back({S("123456789"), S("Acme")});
  return rows;
}

// SSN and Name in A and B still count as read by header, because the header adds a type. Duplicate
// name parts matter only without a whole-name column: "Last" and "Surname" beside "Payee" are
// accepted, two first names are not. Index 9 is the last row searched, so a header at index 10
// leaves the sheet read by position. As a first-row TIN, the number 12345678 passes for one that
// lost its zero, but the same eight digits as text do not. Without a header, an account number in
// C is not picked up.
INSTANTIATE_TEST_SUITE_P(
    list_columns, ListColumnsTest,
    ::testing::Values(
        // Headers in the order every sheet is read in: as by position.
        ColumnsCase{"TIN and name in A and B", {{S("TIN"), S("Name")}}, kPosition, 0, {}},
        ColumnsCase{"an account in C",
                    {{S("TIN"), S("Name"), S("Account No")}},
                    kPosition,
                    0,
                    {.account = 2}},
        ColumnsCase{"any header is an account's by position in C",
                    {{S("Col1"), S("Col2"), S("Account Ref")}},
                    kPosition,
                    0,
                    {.account = 2}},
        // Columns found by their headers.
        ColumnsCase{"an account word in C",
                    {{S("TIN"), S("Name"), S("Vendor ID")}},
                    kHeader,
                    0,
                    {.account = 2}},
        ColumnsCase{
            "name and TIN swapped", {{S("Name"), S("TIN")}}, kHeader, 0, {.tin = 1, .name = 0}},
        ColumnsCase{"a TIN headed SSN", {{S("SSN"), S("Name")}}, kHeader, 0, {}, "2"},
        ColumnsCase{"a TIN headed FEIN",
                    {{S("Company"), S("Notes"), S("FEIN")}},
                    kHeader,
                    0,
                    {.tin = 2, .name = 0},
                    "1"},
        ColumnsCase{"a vendor export",
                    {{S("Vendor ID"), S("Vendor Name"), S("City"), S("Tax ID"), S("TIN Type")}},
                    kHeader,
                    0,
                    {.tin = 3, .name = 1, .type = 4, .account = 0}},
        ColumnsCase{"the name in parts",
                    {{S("SSN"), S("Last Name"), S("First Name"), S("MI")}},
                    kHeader,
                    0,
                    {.tin = 0, .name = X, .first = 2, .middle = 3, .last = 1},
                    "2"},
        ColumnsCase{"a name column over the parts",
                    {{S("Last Name"), S("First Name"), S("Employee Name"), S("TIN")}},
                    kHeader,
                    0,
                    {.tin = 3, .name = 2}},
        // A header that is an account's by its beginning alone gives way.
        ColumnsCase{"an account manager beside a vendor ID",
                    {{S("Vendor ID"), S("Vendor Name"), S("Tax ID"), S("Account Manager")}},
                    kHeader,
                    0,
                    {.tin = 2, .name = 1, .account = 0}},
        ColumnsCase{"an account header by its beginning alone",
                    {{S("Name"), S("TIN"), S("Acct. Ref.")}},
                    kHeader,
                    0,
                    {.tin = 1, .name = 0, .account = 2}},
        ColumnsCase{"two last names under a name column",
                    {{S("Last"), S("Surname"), S("Payee"), S("TIN")}},
                    kHeader,
                    0,
                    {.tin = 3, .name = 2}},
        // Where the header row is.
        ColumnsCase{"title rows above the header",
                    TitleRowsThen(3, {S("Name"), S("Tax ID")}),
                    kHeader,
                    3,
                    {.tin = 1, .name = 0}},
        ColumnsCase{"a title and a date above",
                    {{S("Payees 2024")}, {Date{45306}}, {S("TIN"), S("Name")}},
                    kHeader,
                    2,
                    {}},
        ColumnsCase{"the header in the tenth row",
                    TitleRowsThen(9, {S("Name"), S("Tax ID")}),
                    kHeader,
                    9,
                    {.tin = 1, .name = 0}},
        ColumnsCase{"the header in the eleventh row: not looked for",
                    TitleRowsThen(10, {S("Name"), S("Tax ID")}),
                    kPosition,
                    0,
                    {}},
        ColumnsCase{"a payee-like row above the header",
                    {{S("123456789"), S("Acme")}, {S("TIN"), S("Name")}},
                    kHeader,
                    1,
                    {}},
        // Headers that cannot be followed.
        ColumnsCase{"two TIN columns",
                    {{S("SSN"), S("Name"), S("EIN")}},
                    kPosition,
                    0,
                    {},
                    "",
                    "row 1 names two TIN columns, A (SSN) and C (EIN)"},
        ColumnsCase{"two name columns below a title",
                    {{S("Vendors")}, {S("Vendor"), S("Tax ID"), S("Company")}},
                    kPosition,
                    0,
                    {},
                    "",
                    "row 2 names two name columns, A (Vendor) and C (Company)"},
        ColumnsCase{"three account columns",
                    {{S("TIN"), S("Name"), S("Account"), S("Vendor ID"), S("Ref")}},
                    kPosition,
                    0,
                    {.account = 2},
                    "",
                    "row 1 names three account columns, C (Account), D (Vendor ID) and E (Ref)"},
        ColumnsCase{"two first names",
                    {{S("TIN"), S("First"), S("First Name"), S("Last Name")}},
                    kPosition,
                    0,
                    {},
                    "",
                    "row 1 names two first name columns, B (First) and C (First Name)"},
        ColumnsCase{"two type columns",
                    {{S("Name"), S("TIN"), S("Type"), S("TIN Type")}},
                    kPosition,
                    0,
                    {},
                    "",
                    "row 1 names two type columns, C (Type) and D (TIN Type)"},
        // No header row naming a TIN and a name.
        ColumnsCase{
            "unknown headers", {{S("Col1"), S("Col2")}, {S("1"), S("x")}}, kPosition, 0, {}},
        ColumnsCase{"a last name but no first", {{S("TIN"), S("Last Name")}}, kPosition, 0, {}},
        ColumnsCase{"a name but no TIN", {{S("Vendor Name"), S("Number")}}, kPosition, 0, {}},
        // A first row that is a payee.
        ColumnsCase{
            "nine digits and a name", {{S("123456789"), S("Acme Supply")}}, kNoHeader, 0, {}},
        ColumnsCase{"an EIN's hyphens", {{S(" 12-3456789 "), S("Acme")}}, kNoHeader, 0, {}},
        ColumnsCase{"an SSN's hyphens, the name first",
                    {{S("Jane Roe"), S("123-45-6789")}},
                    kNoHeader,
                    0,
                    {}},
        ColumnsCase{
            "a number that lost its leading zero", {{12345678.0, S("Acme")}}, kNoHeader, 0, {}},
        ColumnsCase{"an account number beside it",
                    {{S("123456789"), S("Acme"), S("ACCT-7")}},
                    kNoHeader,
                    0,
                    {}},
        ColumnsCase{"eight digits of text", {{S("12345678"), S("Acme")}}, kPosition, 0, {}},
        ColumnsCase{"no text beside the TIN", {{S("123456789"), S("987654321")}}, kPosition, 0, {}},
        ColumnsCase{"a date is no TIN", {{Date{123456789}, S("Acme")}}, kPosition, 0, {}},
        ColumnsCase{
            "a header word beside a TIN", {{S("123456789"), S("Vendor")}}, kPosition, 0, {}},
        ColumnsCase{"a misplaced hyphen", {{S("1234-56789"), S("Acme")}}, kPosition, 0, {}}),
    [](const ::testing::TestParamInfo<ColumnsCase>& param) {
      // GoogleTest allows only letters, digits and underscores in a test name and needs each name
      // to be unique. "an EIN's hyphens" becomes "an_EIN_s_hyphens", so two descriptions that
      // differ in punctuation alone would collide.
      std::string name;
      // std::isalnum is undefined for negative values other than EOF, which a plain char can hold,
      // hence the cast to unsigned char below.
      for (const char c : std::string(param.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The letters have no zero digit, so the values sit at the edges where the length grows: 26
// one-letter names end at index 25, and 676 two-letter names end at 701. XFD is 24 * 676 + 6 * 26
// + 4 = 16384 counted from 1, so index 16383, the last column of an .xlsx sheet.
TEST(list_columns, column_letters_are_the_spreadsheets) {
  EXPECT_EQ(ColumnLetters(0), "A");
  EXPECT_EQ(ColumnLetters(25), "Z");
  EXPECT_EQ(ColumnLetters(26), "AA");
  EXPECT_EQ(ColumnLetters(701), "ZZ");
  EXPECT_EQ(ColumnLetters(702), "AAA");
  EXPECT_EQ(ColumnLetters(16383), "XFD");
}

// What the summaries and the report say: nothing for a sheet read by
// position; the columns when they are not A and B; the header row when it is
// not row 1.
TEST(list_columns, the_reading_is_described_when_it_is_not_by_position) {
  // Runs a grid through both steps, finding the columns and describing them.
  const auto described = [](const Rows& rows) {
    return DescribeColumns(FindListColumns(SheetOf(rows)));
  };
  using Lines = std::vector<std::string>;
  // An account in C is part of the reading by position, so it is not mentioned either.
  EXPECT_EQ(described({{S("TIN"), S("Name"), S("Account")}}), Lines{});
  EXPECT_EQ(described({{S("Col1"), S("Col2")}}), Lines{});
  // The parts of a name are listed first name before last name, not in sheet order, so B comes
  // before A. The padding of " Last Name " is gone from the quoted header.
  EXPECT_EQ(described({{S(" Last Name "), S("First Name"), S("EIN/SSN")}}),
            (Lines{"Columns read: TIN from C (EIN/SSN), name from B (First Name) and A (Last "
                   "Name)"}));
  // TIN and name are in A and B, so there is no line about columns; the header's index 1 is shown
  // as row 2.
  EXPECT_EQ(described({{S("Payees")}, {S("TIN"), S("Name")}}),
            (Lines{"Header row: row 2 (row 1 above it passed over)"}));
  EXPECT_EQ(described({{S("123456789"), S("Acme")}}),
            (Lines{"No header row: row 1 read as a payee"}));
  // Two name columns make the header unusable, and the sheet is read by position. DescribeColumns
  // then stays silent, and the reason comes from DescribeHeaderNotFollowed, which also says what
  // was read instead. The name comes from B because of its position, not because "Payee" outranks
  // "Vendor".
  const ListColumns two = FindListColumns(SheetOf({{S("TIN"), S("Payee"), S("Vendor")}}));
  EXPECT_EQ(DescribeColumns(two), Lines{});
  EXPECT_EQ(DescribeHeaderNotFollowed(two),
            "Header row not followed: row 1 names two name columns, B (Payee) and C (Vendor); "
            "TIN read from A, name from B");
  // One column gives the singular; a name in parts gives the plural, with "and" before the last
  // letter.
  EXPECT_EQ(NameColumnsText(two), "column B");
  EXPECT_EQ(NameColumnsText(FindListColumns(
                SheetOf({{S("First Name"), S("Middle"), S("Last Name"), S("TIN")}}))),
            "columns A, B and C");
}

}  // namespace
}  // namespace kestrin
