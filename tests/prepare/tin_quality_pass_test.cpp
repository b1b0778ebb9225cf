#include "prepare/tin_quality_pass.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "payee_rows_for_tests.h"
#include "report_lines.h"

namespace kestrin {
namespace {

using testing::AddRow;
using testing::LinesOf;
using Lines = std::vector<std::string>;

// The position in this list is the number of a fault kind: 0 empty, 1 too short, 2 too long, 3
// non-numeric, 4 placeholder. The cases refer to these positions, so inserting or reordering a
// line means changing their numbers too.
const Lines kAllClosingLines = {"  - No empty TINs were found.",
                                "  - No TINs less than 9 digits were found.",
                                "  - No TINs more than 9 digits were found.",
                                "  - No TINs with non-numeric characters were found.",
                                "  - No obviously incorrect TINs were found."};

// Closing lines other than those at the given indexes.
Lines ClosingLinesExcept(const std::vector<std::size_t>& skipped) {
  Lines lines;
  for (std::size_t i = 0; i < kAllClosingLines.size(); ++i) {
    if (std::find(skipped.begin(), skipped.end(), i) == skipped.end()) {
      lines.push_back(kAllClosingLines[i]);
    }
  }
  return lines;
}

// One TIN, tested as the only row of a list, with the outcome the pass must give for it.
struct QualityCase {
  const char* tin;
  // In the order the report writes them: a length line comes before the non-numeric line for the
  // same row.
  Lines findings;
  std::vector<std::size_t> kinds;  // closing lines that must be absent
  bool queued;
};

// GoogleTest finds this through the parameter's namespace and uses it in failure messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const QualityCase& c, std::ostream* out) { *out << '"' << c.tin << '"'; }

class TinQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(TinQualityTest, reports_each_fault_and_queues_the_row_once) {
  const QualityCase& c = GetParam();
  PayeeRows rows;
  AddRow(rows, "1", c.tin, "ACME");
  Report report;
  RowQueue queued;
  RunTinQualityPass(report, rows, queued);

  // The whole report is compared, so an extra, missing or misplaced line fails the test, as does a
  // closing line that denies a fault just reported.
  Lines expected = c.findings;
  for (const auto& line : ClosingLinesExcept(c.kinds)) expected.push_back(line);
  EXPECT_EQ(LinesOf(report), expected);
  // The queue holds index 0 a single time even when the row has two findings, as "12A4567" does.
  EXPECT_EQ(queued, c.queued ? RowQueue{0} : RowQueue{});
}

INSTANTIATE_TEST_SUITE_P(
    tin_quality_pass, TinQualityTest,
    ::testing::Values(
        QualityCase{"", {"  Line 1 - TIN Empty. Record deleted. Name is ACME."}, {0}, true},
        QualityCase{"12345",
                    {"  Line 1 - TIN length is 5 (too short). Needs to be 9 digits in length. Name "
                     "is ACME."},
                    {1},
                    true},
        // Hyphens that do not leave nine digits are non-numeric characters.
        QualityCase{
            "12-34567890",
            {"  Line 1 - TIN length is 11 (too long). Needs to be 9 digits in length. Name is "
             "ACME.",
             "  Line 1 - TIN (12-34567890) contains non-numeric characters. Record deleted."},
            {2, 3},
            true},
        QualityCase{
            "412-55-019",
            {"  Line 1 - TIN length is 10 (too long). Needs to be 9 digits in length. Name is "
             "ACME.",
             "  Line 1 - TIN (412-55-019) contains non-numeric characters. Record deleted."},
            {2, 3},
            true},
        QualityCase{
            "412_55_0198",
            {"  Line 1 - TIN length is 11 (too long). Needs to be 9 digits in length. Name is "
             "ACME.",
             "  Line 1 - TIN (412_55_0198) contains non-numeric characters. Record deleted."},
            {2, 3},
            true},
        // A placeholder written with hyphens is still one.
        QualityCase{"123-45-6789",
                    {"  Line 1 - TIN cant be 123456789. Record deleted. Name is ACME."},
                    {4},
                    true},
        QualityCase{"12A4567",
                    {"  Line 1 - TIN length is 7 (too short). Needs to be 9 digits in length. Name "
                     "is ACME.",
                     "  Line 1 - TIN (12A4567) contains non-numeric characters. Record deleted."},
                    {1, 3},
                    true},
        QualityCase{" 23456789",
                    {"  Line 1 - TIN ( 23456789) contains non-numeric characters. Record deleted."},
                    {3},
                    true},
        QualityCase{"123456789",
                    {"  Line 1 - TIN cant be 123456789. Record deleted. Name is ACME."},
                    {4},
                    true},
        QualityCase{"999999999",
                    {"  Line 1 - TIN cant be 999999999. Record deleted. Name is ACME."},
                    {4},
                    true},
        QualityCase{"987654321",
                    {"  Line 1 - TIN cant be 987654321. Record deleted. Name is ACME."},
                    {4},
                    true},
        QualityCase{"000000000",
                    {"  Line 1 - TIN cant be 000000000. Record deleted. Name is ACME."},
                    {4},
                    true},
        QualityCase{"000000001", {}, {}, false}, QualityCase{"987654320", {}, {}, false},
        // Nine of one character that is not a digit is no placeholder, only non-numeric.
        QualityCase{"AAAAAAAAA",
                    {"  Line 1 - TIN (AAAAAAAAA) contains non-numeric characters. Record deleted."},
                    {3},
                    true},
        // Lengths count characters, not bytes.
        QualityCase{"12\u00C9",
                    {"  Line 1 - TIN length is 3 (too short). Needs to be 9 digits in length. Name "
                     "is ACME.",
                     "  Line 1 - TIN (12\u00C9) contains non-numeric characters. Record deleted."},
                    {1, 3},
                    true},
        QualityCase{
            "12345678\u00C9",
            {"  Line 1 - TIN (12345678\u00C9) contains non-numeric characters. Record deleted."},
            {3},
            true}));

// A TIN typed with hyphens or spaces, as a text list holds it, is sent as its
// nine digits, as a sheet's is read; the row keeps the list's type.
TEST(tin_quality_pass, nine_digits_with_hyphens_or_spaces_are_sent_as_the_digits) {
  // Each text holds the same nine digits, with separators in front, behind, in SSN or EIN
  // positions, or between all digits, so the position of a separator must not matter.
  for (const char* given : {"412-55-0198", "412 55 0198", " 412550198", "41-2550198", "412550198-",
                            "4 1 2 5 5 0 1 9 8"}) {
    PayeeRows rows;
    AddRow(rows, "3", given, "ACME");
    Report report;
    RowQueue queued;
    RunTinQualityPass(report, rows, queued);
    // The line quotes the TIN as it was given, although the row itself is changed. It is a notice
    // and not a fault, so all five closing lines still follow and nothing is queued.
    Lines expected = {"  Line 1 - TIN (" + std::string(given) + ") sent as 412550198."};
    for (const auto& line : kAllClosingLines) expected.push_back(line);
    EXPECT_EQ(LinesOf(report), expected) << given;
    EXPECT_TRUE(queued.empty()) << given;
    // The pass replaces the TIN in the row itself. Type and name stay: "41-2550198" is written
    // like an EIN, yet the type remains "3".
    EXPECT_EQ(rows.tin(0), "412550198") << given;
    EXPECT_EQ(rows.type(0), "3") << given;
    EXPECT_EQ(rows.name(0), "ACME") << given;
  }
}

// With no rows there are no findings, so no closing line is held back.
TEST(tin_quality_pass, no_rows_writes_all_five_closing_lines) {
  PayeeRows rows;
  Report report;
  RowQueue queued;
  RunTinQualityPass(report, rows, queued);
  EXPECT_EQ(LinesOf(report), kAllClosingLines);
  EXPECT_TRUE(queued.empty());
}

TEST(tin_quality_pass, counts_findings_and_names_each_row_by_its_line) {
  PayeeRows rows;
  AddRow(rows, "1", "101010101", "GOOD");
  AddRow(rows, "1", "1234", "SHORT ONE");
  AddRow(rows, "1", "12", "SHORT TWO");
  Report report;
  RowQueue queued;
  RunTinQualityPass(report, rows, queued);
  Lines expected = {
      "  Line 2 - TIN length is 4 (too short). Needs to be 9 digits in length. Name is SHORT ONE.",
      "  Line 3 - TIN length is 2 (too short). Needs to be 9 digits in length. Name is SHORT TWO."};
  for (const auto& line : ClosingLinesExcept({1})) expected.push_back(line);
  EXPECT_EQ(LinesOf(report), expected);
  EXPECT_EQ(queued, (RowQueue{1, 2}));
}

// A number cell drops a TIN's leading zeros; text cells, and lengths no
// dropped zero explains, get no hint.
struct NumberCellCase {
  const char* tin;
  bool number_cell;
  // Whether the report must contain the leading-zeros hint for this TIN.
  bool hint;
};

void PrintTo(const NumberCellCase& c, std::ostream* out) {
  *out << '"' << c.tin << (c.number_cell ? "\" number" : "\" text");
}

class LostZerosTest : public ::testing::TestWithParam<NumberCellCase> {};

// The tested TIN is the second row, behind a text cell, so the number-cell mark has to be looked
// up for the right row.
TEST_P(LostZerosTest, hints_at_dropped_leading_zeros_after_the_length_line) {
  const NumberCellCase& c = GetParam();
  PayeeRows rows;
  AddRow(rows, "2", "101010101", "FIRST");  // a text cell before it
  AddRow(rows, "3", c.tin, "ACME", c.number_cell);
  Report report;
  RowQueue queued;
  RunTinQualityPass(report, rows, queued);

  const Lines lines = LinesOf(report);
  const std::string hint =
      "  Line 2 - The spreadsheet may have dropped leading zeros: format column A as Text and "
      "type the TIN again.";
  const auto at = std::find(lines.begin(), lines.end(), hint);
  EXPECT_EQ(at != lines.end(), c.hint);
  if (at != lines.end()) {
    // The next check reads the line before the hint, which does not exist if the hint is the first
    // line; the assertion ends the test before that read.
    ASSERT_NE(at, lines.begin());
    EXPECT_TRUE((at - 1)->starts_with("  Line 2 - TIN length is ")) << *(at - 1);
  }
  // The TIN is never guessed back, and the row goes as before.
  EXPECT_EQ(rows.tin(1), c.tin);
  // These TINs are plain digits, so bytes equal characters. Nine digits pass and leave the queue
  // empty; shorter ones are queued as index 1, with or without a hint.
  EXPECT_EQ(queued, std::string_view(c.tin).size() == 9 ? RowQueue{} : RowQueue{1});
}

// Seven and eight digits correspond to two or one lost zeros. Six would mean three zeros in front,
// which is area 000 or prefix 00, and neither is issued. Nine digits have lost nothing.
INSTANTIATE_TEST_SUITE_P(tin_quality_pass, LostZerosTest,
                         ::testing::Values(NumberCellCase{"1234567", true, true},
                                           NumberCellCase{"12345678", true, true},
                                           NumberCellCase{"123456780", true, false},
                                           NumberCellCase{"123456", true, false},
                                           NumberCellCase{"1234567", false, false},
                                           NumberCellCase{"12345678", false, false}));

}  // namespace
}  // namespace kestrin
