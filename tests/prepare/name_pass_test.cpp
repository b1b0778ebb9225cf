#include "prepare/name_pass.h"

#include <gtest/gtest.h>

#include <random>

#include "payee_rows_for_tests.h"
#include "report_lines.h"

namespace kestrin {
namespace {

using testing::AddRow;
using testing::LinesOf;
using Lines = std::vector<std::string>;

// Closing line of the section when no name ended up empty. A case whose row is removed expects the
// deletion line in its place, not both.
constexpr const char* kNoEmptyNames = "  - No empty names were found.";

struct NameCase {
  std::string loaded;
  std::string cleaned;  // "" when the row is removed
  Lines lines;          // the section's lines, closing line included
  std::string type = "1";
};

// GoogleTest calls this to print a parameter, so a failing case is known by its loaded name; the
// quotes make leading and trailing spaces visible.
void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.loaded << '"'; }

class NamePassTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamePassTest, cleans_reports_and_queues) {
  const NameCase& c = GetParam();
  PayeeRows rows;
  AddRow(rows, c.type, "101010101", c.loaded);
  Report report;
  RowQueue queued;
  RunNamePass(report, rows, queued);
  EXPECT_EQ(LinesOf(report), c.lines);
  EXPECT_EQ(rows.name(0), c.cleaned);
  EXPECT_EQ(queued, c.cleaned.empty() ? RowQueue{0} : RowQueue{});
}

const std::string k75 =
    "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHI";
const std::string kCutAtSpace = std::string(39, 'A') + " BCDEF";
// 53 characters: a person's name with middle names.
const std::string kLongPerson = "JOHN JACOB JINGLEHEIMER ALEXANDER BARTHOLOMEW SCHMIDT";

INSTANTIATE_TEST_SUITE_P(
    name_pass, NamePassTest,
    ::testing::Values(
        // Names already clean are kept as they are, up to exactly 40 characters.
        NameCase{"ACME & SONS 2", "ACME & SONS 2", {kNoEmptyNames}},
        NameCase{std::string(40, 'A'), std::string(40, 'A'), {kNoEmptyNames}},
        NameCase{std::string(41, 'B'),
                 std::string(40, 'B'),
                 {"  Line 1 - Name has been truncated.",
                  "  Line 1 - " + std::string(41, 'B') + ", Length = 41",
                  "  Line 1 - " + std::string(40, 'B') + ", Length = 40", "", kNoEmptyNames}},
        NameCase{"O'BRIEN, J.R.", "OBRIEN JR", {kNoEmptyNames}},
        // Hyphens stay: the service takes them, and its name control reads them.
        NameCase{"SMITH-JONES", "SMITH-JONES", {kNoEmptyNames}},
        NameCase{"- SMITH - JONES -", "- SMITH - JONES -", {kNoEmptyNames}},
        NameCase{"ACME (USA) LLC", "ACME USA LLC", {kNoEmptyNames}},
        NameCase{"  PADDED\t", "PADDED", {kNoEmptyNames}},
        // The invalid character becomes a space; inner spaces are not folded again.
        NameCase{"UNIT #5 LLC",
                 "UNIT  5 LLC",
                 {"Line 1 - Name (UNIT #5 LLC) contains #", kNoEmptyNames}},
        NameCase{"A/B/C", "A B C", {"Line 1 - Name (A/B/C) contains //", kNoEmptyNames}},
        // Every line shows the name as the list holds it.
        NameCase{"X ;Y", "X Y", {"Line 1 - Name (X ;Y) contains ;", kNoEmptyNames}},
        NameCase{"CAF\u00C9 #1 LLC.",
                 "CAFE  1 LLC",
                 {"Line 1 - Name (CAF\u00C9 #1 LLC.) contains #",
                  "Line 1 - Name (CAF\u00C9 #1 LLC.) has accented letters, sent as CAFE  1 LLC",
                  kNoEmptyNames}},
        // Accented letters become plain letters, whatever the encoding.
        NameCase{"CAF\xC9 LLC",  // Windows-1252
                 "CAFE LLC",
                 {"Line 1 - Name (CAF\u00C9 LLC) has accented letters, sent as CAFE LLC",
                  kNoEmptyNames}},
        NameCase{"Ren\u00E9e Dupont",
                 "Renee Dupont",
                 {"Line 1 - Name (Ren\u00E9e Dupont) has accented letters, sent as Renee Dupont",
                  kNoEmptyNames}},
        NameCase{
            "Rene\u0301e",  // "e" and a combining accent
            "Renee",
            {"Line 1 - Name (Rene\u0301e) has accented letters, sent as Renee", kNoEmptyNames}},
        NameCase{
            "MU\u00D1OZ \u00C7A\u011E \u00DCBER",
            "MUNOZ CAG UBER",
            {"Line 1 - Name (MU\u00D1OZ \u00C7A\u011E \u00DCBER) has accented letters, sent as "
             "MUNOZ CAG UBER",
             kNoEmptyNames}},
        // Letters without a decomposition, by the table.
        NameCase{"STRA\u00DFE \u00C6\u00E6 \u00D8\u00F8 \u0152\u0153 \u0141\u0142 \u0110\u0111 "
                 "\u00DE\u00FE \u0131",
                 "STRAssE AEae Oo OEoe Ll Dd THth i",
                 {"Line 1 - Name (STRA\u00DFE \u00C6\u00E6 \u00D8\u00F8 \u0152\u0153 \u0141\u0142 "
                  "\u0110\u0111 \u00DE\u00FE \u0131) has accented letters, sent as STRAssE AEae Oo "
                  "OEoe Ll Dd THth i",
                  kNoEmptyNames}},
        // Other scripts, and letters that only look alike, are whole invalid
        // characters: one space each, listed whole.
        NameCase{"\u0418\u0412\u0410\u041D OOO",
                 "OOO",
                 {"Line 1 - Name (\u0418\u0412\u0410\u041D OOO) contains \u0418\u0412\u0410\u041D",
                  kNoEmptyNames}},
        NameCase{"A\uFB01B \u00B2",  // compatibility forms stay invalid
                 "A B",
                 {"Line 1 - Name (A\uFB01B \u00B2) contains \uFB01\u00B2", kNoEmptyNames}},
        NameCase{
            "Jos\u00E9 #1",
            "Jose  1",
            {"Line 1 - Name (Jos\u00E9 #1) contains #",
             "Line 1 - Name (Jos\u00E9 #1) has accented letters, sent as Jose  1", kNoEmptyNames}},
        NameCase{"\u00E9#",
                 "e",
                 {"Line 1 - Name (\u00E9#) contains #",
                  "Line 1 - Name (\u00E9#) has accented letters, sent as e", kNoEmptyNames}},
        // A combining mark after no letter is an invalid character.
        NameCase{"A \u0301B", "A  B", {"Line 1 - Name (A \u0301B) contains \u0301", kNoEmptyNames}},
        // Typed punctuation counts as the keyboard's.
        NameCase{"O\u2019BRIEN", "OBRIEN", {kNoEmptyNames}},
        NameCase{"O\u2018BRIEN O\u02BCNEIL", "OBRIEN ONEIL", {kNoEmptyNames}},
        NameCase{"SMITH\u2013JONES\u2014LEE\u2010ROE", "SMITH-JONES-LEE-ROE", {kNoEmptyNames}},
        NameCase{"\u201CBEST\u201D FOODS", "BEST FOODS", {kNoEmptyNames}},
        NameCase{"ACME\u00A0\u00A0LLC", "ACME LLC", {kNoEmptyNames}},
        NameCase{"O\x92"
                 "BRIEN",
                 "OBRIEN",
                 {kNoEmptyNames}},  // Windows-1252 apostrophe
        // Leading and trailing spaces left by replaced characters are trimmed.
        NameCase{"ACME!", "ACME", {"Line 1 - Name (ACME!) contains !", kNoEmptyNames}},
        NameCase{"*ACME*", "ACME", {"Line 1 - Name (*ACME*) contains **", kNoEmptyNames}},
        NameCase{"...", "", {"  Line 1 - Name is empty. Record deleted."}},
        NameCase{"", "", {"  Line 1 - Name is empty. Record deleted."}},
        NameCase{"###",
                 "",
                 {"Line 1 - Name (###) contains ###", "  Line 1 - Name is empty. Record deleted."}},
        NameCase{k75,
                 k75.substr(0, 40),
                 {"  Line 1 - Name has been truncated.", "  Line 1 - " + k75 + ", Length = 75",
                  "  Line 1 - " + k75.substr(0, 40) + ", Length = 40", "", kNoEmptyNames}},
        // The report shows the cut as made; the stored name loses its trailing space.
        NameCase{
            kCutAtSpace,
            std::string(39, 'A'),
            {"  Line 1 - Name has been truncated.", "  Line 1 - " + kCutAtSpace + ", Length = 45",
             "  Line 1 - " + std::string(39, 'A') + " , Length = 40", "", kNoEmptyNames}},
        // The whole name as listed, punctuation and accents included, and its length.
        NameCase{"\u00C9" + std::string(40, 'B') + ".",
                 "E" + std::string(39, 'B'),
                 {"Line 1 - Name (\u00C9" + std::string(40, 'B') +
                      ".) has accented letters, sent as E" + std::string(39, 'B'),
                  "  Line 1 - Name has been truncated.",
                  "  Line 1 - \u00C9" + std::string(40, 'B') + "., Length = 42",
                  "  Line 1 - E" + std::string(39, 'B') + ", Length = 40", "", kNoEmptyNames}},
        // An SSN row keeps its first and last names: the middle names go,
        // nearest the last name first, until the name fits.
        NameCase{
            kLongPerson,
            "JOHN JACOB JINGLEHEIMER SCHMIDT",
            {"  Line 1 - Name has been truncated.", "  Line 1 - " + kLongPerson + ", Length = 53",
             "  Line 1 - JOHN JACOB JINGLEHEIMER SCHMIDT, Length = 31", "", kNoEmptyNames},
            "2"},
        NameCase{
            kLongPerson,
            kLongPerson.substr(0, 40),
            {"  Line 1 - Name has been truncated.", "  Line 1 - " + kLongPerson + ", Length = 53",
             "  Line 1 - " + kLongPerson.substr(0, 40) + ", Length = 40", "", kNoEmptyNames},
            "3"},
        // LAST, FIRST on an SSN row, and a trade name after DBA: each said,
        // with the name as listed and as sent.
        NameCase{"SMITH, JOHN A.",
                 "JOHN A SMITH",
                 {"Line 1 - Name (SMITH, JOHN A.) is written LAST, FIRST: sent as JOHN A SMITH",
                  kNoEmptyNames},
                 "2"},
        NameCase{"SMITH, JOHN A.", "SMITH JOHN A", {kNoEmptyNames}, "3"},
        NameCase{"MARIA LOPEZ DBA LOPEZ CLEANING",
                 "MARIA LOPEZ",
                 {"Line 1 - Name (MARIA LOPEZ DBA LOPEZ CLEANING) holds a trade name after DBA: "
                  "sent as MARIA LOPEZ",
                  kNoEmptyNames},
                 "2"},
        NameCase{"LOPEZ, MAR\u00CDA d/b/a L\u00D3PEZ #1 CLEANING",
                 "MARIA LOPEZ",
                 {"Line 1 - Name (LOPEZ, MAR\u00CDA d/b/a L\u00D3PEZ #1 CLEANING) holds a trade "
                  "name after D/B/A: sent as MARIA LOPEZ",
                  "Line 1 - Name (LOPEZ, MAR\u00CDA d/b/a L\u00D3PEZ #1 CLEANING) is written LAST, "
                  "FIRST: sent as MARIA LOPEZ",
                  "Line 1 - Name (LOPEZ, MAR\u00CDA d/b/a L\u00D3PEZ #1 CLEANING) has accented "
                  "letters, sent as MARIA LOPEZ",
                  kNoEmptyNames},
                 "2"},
        // Nothing before the marker: the name stays (and is warned about).
        NameCase{"DBA LOPEZ CLEANING", "DBA LOPEZ CLEANING", {kNoEmptyNames}, "2"}));

// Runs of four, three and two spaces are folded in that order, once each. Eleven spaces are 4+4+3:
// the fours leave 1+1+3 = 5, the three leaves 1+2 = 3, the two leaves 1+1 = 2. Ten spaces go 4, 2,
// 1.
TEST(name_pass, runs_of_two_to_ten_spaces_become_one_and_eleven_become_two) {
  for (std::size_t spaces = 1; spaces <= 11; ++spaces) {
    PayeeRows rows;
    AddRow(rows, "1", "101010101", "A" + std::string(spaces, ' ') + "B");
    Report report;
    RowQueue queued;
    RunNamePass(report, rows, queued);
    EXPECT_EQ(rows.name(0), spaces == 11 ? "A  B" : "A B") << spaces << " spaces";
  }
}

TEST(name_pass, lines_for_one_row_come_in_order) {
  PayeeRows rows;
  AddRow(rows, "1", "101010101", "FINE");
  AddRow(rows, "1", "202020202", "#" + std::string(80, 'Z'));
  AddRow(rows, "1", "303030303", "...");
  Report report;
  RowQueue queued;
  RunNamePass(report, rows, queued);
  const std::string z80(80, 'Z');
  EXPECT_EQ(LinesOf(report),
            (Lines{"Line 2 - Name (#" + z80 + ") contains #", "  Line 2 - Name has been truncated.",
                   "  Line 2 - #" + z80 + ", Length = 81",
                   "  Line 2 - " + std::string(40, 'Z') + ", Length = 40", "",
                   "  Line 3 - Name is empty. Record deleted."}));
  EXPECT_EQ(queued, RowQueue{2});
}

}  // namespace
}  // namespace kestrin

namespace kestrin {
namespace {

// The replacements one by one, each a single left-to-right scan.
std::string CleanOneReplacementAtATime(std::string name) {
  // The order matters. Dropping punctuation first joins the spaces on both sides of it, so "A . B"
  // has a run of two to fold. " ;" loses its one space before the runs are folded, and longer runs
  // go before shorter ones.
  const std::pair<std::string_view, std::string_view> replacements[] = {
      {"(", ""},   {")", ""},     {".", ""},    {",", ""},  {"'", ""},
      {" ;", ";"}, {"    ", " "}, {"   ", " "}, {"  ", " "}};
  for (const auto& [from, to] : replacements) {
    std::string result;
    std::size_t copied = 0;
    // The search goes on in the old text after the match, so a replacement is not scanned again in
    // the same round. Five spaces become two in the round for four, and the round for two makes
    // them one.
    for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, copied)) {
      result += name.substr(copied, at - copied);
      result += to;
      copied = at + from.size();
    }
    name = result + name.substr(copied);
  }
  return name;
}

TEST(name_pass, one_scan_cleans_as_the_replacements_in_turn_do) {
  // The space stands twice so that it is drawn two times in eleven, which makes runs of spaces
  // common enough to meet the folding rules.
  const std::string_view pieces = "  -().,';A#";
  // A fixed seed makes a failure repeat from run to run with the same standard library.
  std::mt19937 random(1099);
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    // The length is drawn once, when the loop starts; 0 gives the empty name, which is tested too.
    for (int n = std::uniform_int_distribution<int>(0, 24)(random); n > 0; --n) {
      name += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    // CleanPunctuation works in place, so it gets a copy and the drawn name stays for the
    // reference and the failure message.
    std::string cleaned = name;
    CleanPunctuation(cleaned);
    ASSERT_EQ(cleaned, CleanOneReplacementAtATime(name)) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace kestrin
