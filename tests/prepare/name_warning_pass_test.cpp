/*
 * Checks the warnings for names that are kept but may not match. The reasons for a single name are
 * tested first, from its words, its type and the notes passed in. The pass is then run over whole
 * lists, where it adds repeated names, the row's line number and the name control. The last test
 * runs the name pass first, because some reasons rest on what that pass noted before it changed
 * the name.
 */
#include "prepare/name_warning_pass.h"

#include <gtest/gtest.h>

#include "payee_rows_for_tests.h"
#include "prepare/name_pass.h"
#include "report_lines.h"

namespace kestrin {
namespace {

using testing::AddRow;
using testing::LinesOf;
using Lines = std::vector<std::string>;

// One name with its row type and note bits, and the exact text expected; an empty text means no
// reason to warn.
struct ReasonCase {
  const char* name;  // as sent
  const char* type;
  std::uint8_t notes;
  const char* reasons;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case when a test
// fails.
void PrintTo(const ReasonCase& c, std::ostream* out) {
  *out << '"' << c.name << "\" type " << c.type;
}

class NameWarningReasonsTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(NameWarningReasonsTest, says_why_a_name_may_not_match) {
  // The buffer holds another name's reasons first: they must not stay.
  std::string reasons = "holds the business word LLC on an SSN row";
  // The string is replaced, not appended to, so a name without reasons must leave it empty.
  NameWarningReasons(GetParam().name, GetParam().type, GetParam().notes, reasons);
  EXPECT_EQ(reasons, GetParam().reasons);
}

// Position matters for titles and suffixes but not for business words: MR counts only as the first
// word and JR only as the last, while ESTATE is found at the start and TRUST at the end. Words are
// matched in any case and reported in capitals, so "Dr" gives DR. Several reasons are joined with
// "; ".
INSTANTIATE_TEST_SUITE_P(
    name_warning_pass, NameWarningReasonsTest,
    ::testing::Values(
        ReasonCase{"JOHN SMITH", "2", 0, ""}, ReasonCase{"ACME LLC", "1", 0, ""},
        // On an SSN row: a title first, a suffix last, a business word.
        ReasonCase{"MR JOHN DOE", "2", 0, "begins with the title MR"},
        ReasonCase{"JOHN DOE JR", "2", 0, "ends with the suffix JR"},
        ReasonCase{"Dr Jane Doe Phd", "2", 0, "begins with the title DR; ends with the suffix PHD"},
        ReasonCase{"JOHN DOE LLC", "2", 0, "holds the business word LLC on an SSN row"},
        ReasonCase{"DOE FAMILY TRUST", "2", 0, "holds the business word TRUST on an SSN row"},
        ReasonCase{"ESTATE OF JOHN DOE", "2", 0, "holds the business word ESTATE on an SSN row"},
        // Not at its place, or not on an SSN row: nothing.
        ReasonCase{"JOHN MR DOE", "2", 0, ""}, ReasonCase{"JR SMITH", "2", 0, ""},
        ReasonCase{"MR JOHN DOE JR", "1", 0, ""}, ReasonCase{"DOE FAMILY TRUST", "3", 0, ""},
        // What the name pass noted, on any row.
        ReasonCase{"ACME C O JOHN", "1", kNoteCareOf, "holds C/O, ATTN or FBO"},
        ReasonCase{"DBA LOPEZ", "1", kNoteNoLegalName,
                   "has no legal name before its trade-name marker"},
        ReasonCase{"SMITH JOHN", "3", kNoteLastFirstKept, "may be written LAST, FIRST"},
        // Every reason, in a fixed order.
        ReasonCase{"MR DBA JOHN LLC JR", "2", kNoteCareOf | kNoteNoLegalName | kNoteLastFirstKept,
                   "has no legal name before its trade-name marker; may be written LAST, FIRST; "
                   "begins with the title MR; ends with the suffix JR; holds the business word "
                   "LLC on an SSN row; holds C/O, ATTN or FBO"}));

TEST(name_warning_pass, names_the_row_the_name_and_its_name_control_in_row_order) {
  PayeeRows rows;
  AddRow(rows, "2", "101010101", "MR JOHN DOE");
  AddRow(rows, "1", "202020202", "ACME LLC");
  AddRow(rows, "2", "303030303", "JANE ROE JR");
  AddRow(rows, "2", "404040404", "ROE FAMILY TRUST");
  Report report;
  RowQueue queued;

  EXPECT_EQ(RunNameWarningPass(report, rows, queued), 3u);

  EXPECT_EQ(LinesOf(report),
            (Lines{"  Line 1 - Name (MR JOHN DOE) begins with the title MR: name control DOE",
                   "  Line 3 - Name (JANE ROE JR) ends with the suffix JR: name control ROE",
                   "  Line 4 - Name (ROE FAMILY TRUST) holds the business word TRUST on an SSN "
                   "row: name control TRUS"}));
  // The pass only warns: no row is removed and none is queued for removal.
  EXPECT_EQ(rows.size(), 4u);
  EXPECT_TRUE(queued.empty());
}

// A name on more than three rows, whatever its case: one line at its first
// row naming every row; three rows of one name are no warning.
TEST(name_warning_pass, a_name_on_more_than_three_rows_is_one_line_naming_them_all) {
  PayeeRows rows;
  const char* const names[] = {"JOHN SMITH",    "ACME CO",    "John Smith", "ACME CO",
                               "MR JOHN SMITH", "JOHN SMITH", "ACME CO",    "JOHN SMITH"};
  // The row count at each call serves as the third argument, so the rows differ there even where
  // their names repeat.
  for (const char* name : names) AddRow(rows, "2", std::to_string(rows.size()), name);
  Report report;
  RowQueue queued;

  // The result counts rows, not lines: four for JOHN SMITH, three for ACME CO and one for MR JOHN
  // SMITH make eight, though the report has five lines.
  EXPECT_EQ(RunNameWarningPass(report, rows, queued), 8u);

  EXPECT_EQ(
      LinesOf(report),
      (Lines{"  Line 1 - Name (JOHN SMITH) is on 4 rows, Lines 1, 3, 6 and 8 (the service may "
             "lock a user out for 96 hours over names repeated in one file): name control SMIT",
             "  Line 2 - Name (ACME CO) holds the business word CO on an SSN row: name control CO",
             "  Line 4 - Name (ACME CO) holds the business word CO on an SSN row: name control CO",
             "  Line 5 - Name (MR JOHN SMITH) begins with the title MR: name control SMIT",
             "  Line 7 - Name (ACME CO) holds the business word CO on an SSN row: name control "
             "CO"}));
}

TEST(name_warning_pass, says_so_when_nothing_is_found) {
  PayeeRows rows;
  AddRow(rows, "1", "123456789", "ACME");
  // Both rows carry the same number but different names, which is no name warning.
  AddRow(rows, "2", "123456789", "JANE ROE");
  Report report;
  RowQueue queued;
  EXPECT_EQ(RunNameWarningPass(report, rows, queued), 0u);
  EXPECT_EQ(LinesOf(report), (Lines{"  - No name warnings."}));

  // A list without rows gets the same closing line as a list without findings.
  Report empty;
  PayeeRows none;
  EXPECT_EQ(RunNameWarningPass(empty, none, queued), 0u);
  EXPECT_EQ(LinesOf(empty), (Lines{"  - No name warnings."}));
}

// What the name pass notes about a name reaches the warnings with its row,
// also after rows before it were removed.
TEST(name_warning_pass, warns_about_what_the_name_pass_noted) {
  PayeeRows rows;
  // A type 3 row keeps its word order, so only the comma goes and the note is what remains of the
  // LAST, FIRST form.
  AddRow(rows, "3", "101010101", "SMITH, JOHN");
  AddRow(rows, "1", "202020202", "...");
  AddRow(rows, "2", "303030303", "DBA LOPEZ CLEANING");
  // The name pass turns the slash into a space, so the stored name holds "C O" and the warning has
  // to come from the note.
  AddRow(rows, "1", "404040404", "ACME INC C/O JOHN DOE");
  // Only a suffix follows the comma, so the name is not turned round. It gets both the note's
  // reason and the suffix's, and the name control skips JR to give SMIT.
  AddRow(rows, "2", "505050505", "SMITH, JR");
  Report names;
  RowQueue queued;
  RunNamePass(names, rows, queued);
  rows.Remove(queued);
  queued.clear();

  Report report;
  EXPECT_EQ(RunNameWarningPass(report, rows, queued), 4u);
  EXPECT_EQ(
      LinesOf(report),
      (Lines{"  Line 1 - Name (SMITH JOHN) may be written LAST, FIRST: name control SMIT",
             "  Line 3 - Name (DBA LOPEZ CLEANING) has no legal name before its trade-name "
             "marker: name control CLEA",
             "  Line 4 - Name (ACME INC C O JOHN DOE) holds C/O, ATTN or FBO: name control ACME",
             "  Line 5 - Name (SMITH JR) may be written LAST, FIRST; ends with the suffix JR: "
             "name control SMIT"}));
}

}  // namespace
}  // namespace kestrin
