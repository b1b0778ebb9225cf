/*
 * Checks how a semicolon-separated payee list becomes rows, from text in memory and from a file on
 * disk. Both routes fill a PayeeRows the test supplies and return a TextListReading with the
 * counts, or, for a file, possibly a Failure. NotAListReason then turns such a reading into a
 * sentence when the input is no list. Small helpers pull out one column at a time, so expectations
 * read as plain lists of texts. The file tests take the in-memory result as their expected value,
 * so the exact parsing rules are pinned down by the in-memory tests.
 */
#include "prepare/text_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>

#include "payee_rows_for_tests.h"
#include "support/error_texts.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

// The text list in the file at `path`, opened once as a run opens it.
std::variant<TextListReading, Failure> ReadListFile(const std::string& path, PayeeRows& rows) {
  // The open file belongs to `opened` and is gone once this function returns, while the tests read
  // `rows` afterwards, so the rows must not refer to the file's own memory.
  auto opened = InputFile::Open(path, RealFileSystem());
  // This has to come before the std::get below, which throws when the variant holds a Failure.
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  return LoadTextListFile(*std::get<std::unique_ptr<InputFile>>(opened), rows);
}

using testing::ColumnOf;
using Texts = std::vector<std::string>;

Texts Types(const PayeeRows& rows) { return ColumnOf(rows, &PayeeRows::type); }
Texts Tins(const PayeeRows& rows) { return ColumnOf(rows, &PayeeRows::tin); }
Texts Names(const PayeeRows& rows) { return ColumnOf(rows, &PayeeRows::name); }

TEST(text_list, reads_one_row_per_line_and_drops_cr_before_lf) {
  PayeeRows rows;
  // The last line has neither a line end nor a third ";", yet it counts as a row and as one of the
  // list's shape: two separators are enough.
  const TextListReading reading =
      LoadTextList("1;101010101;ACME;\r\n2;202020202;JANE ROE;\r\n3;303030303;LAST", rows);
  EXPECT_EQ(reading.rows, 3u);
  EXPECT_EQ(reading.shaped_rows, 3u);
  EXPECT_EQ(Types(rows), (Texts{"1", "2", "3"}));
  EXPECT_EQ(Tins(rows), (Texts{"101010101", "202020202", "303030303"}));
  EXPECT_EQ(Names(rows), (Texts{"ACME", "JANE ROE", "LAST"}));
}

TEST(text_list, trims_each_line_before_cutting) {
  PayeeRows rows;
  // Untrimmed, the leading space would be taken as the type, since the type is the line's first
  // character.
  LoadTextList(" \t1;101010101;ACME;  \n", rows);
  EXPECT_EQ(Types(rows), (Texts{"1"}));
  EXPECT_EQ(Names(rows), (Texts{"ACME"}));
}

TEST(text_list, skips_a_utf8_byte_order_mark) {
  PayeeRows rows;
  // The literal is split after the mark because a hex escape takes in as many hex digits as
  // follow: "\xBF1" would be read as one number too large for a byte.
  LoadTextList(
      "\xEF\xBB\xBF"
      "1;101010101;ACME;\n",
      rows);
  EXPECT_EQ(Types(rows), (Texts{"1"}));
}

// A blank line is skipped, and every row keeps the number of its own line,
// blank lines and a byte-order mark's line counted as the editor counts them.
TEST(text_list, blank_lines_are_skipped_and_rows_keep_their_line_numbers) {
  PayeeRows rows;
  const TextListReading reading = LoadTextList(
      "\xEF\xBB\xBF"
      "1;101010101;A;\n1;202020202;B;\n \t\r\n1;303030303;C;\n\n\n1;404040404;D;\n\n\r\n",
      rows);
  EXPECT_EQ(reading.rows, 4u);
  EXPECT_EQ(reading.blank_lines, 5u);
  EXPECT_EQ(Names(rows), (Texts{"A", "B", "C", "D"}));
  EXPECT_EQ(testing::RowLines(rows), (std::vector<std::uint32_t>{1, 2, 4, 7}));
}

// The name ends at the third ";", the account number (trimmed) at the
// fourth; further fields are not read, and a line without a second ";"
// keeps its whole rest as the name, as before.
TEST(text_list, the_fourth_field_is_the_account_number) {
  PayeeRows rows;
  LoadTextList(
      "1;101010101;ACME SUPPLY;ACCT 7\n"
      "1;202020202;ACME SUPPLY; A-7 ;IGNORED;ALSO IGNORED\n"
      "1;303030303;NO ACCOUNT;\n"
      "1;404040404;NO ACCOUNT\n"
      "1;505050505\n",
      rows);
  EXPECT_EQ(Names(rows),
            (Texts{"ACME SUPPLY", "ACME SUPPLY", "NO ACCOUNT", "NO ACCOUNT", "505050505"}));
  // The rows without an account hold an empty text, not the account of an earlier row.
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::account), (Texts{"ACCT 7", "A-7", "", "", ""}));
}

// What is not a payee list: no rows, the service's results file, or not one
// line of the list's shape.
struct NotAListCase {
  const char* what;
  // A C string ends at its first zero byte, so a case cannot contain one.
  const char* bytes;
  const char* reason;  // nullptr: a list
};

// GoogleTest finds this by the argument's namespace, so it must stay beside NotAListCase; without
// it a failure would print the case's raw memory.
void PrintTo(const NotAListCase& c, std::ostream* out) { *out << c.what; }

class NotAListTest : public ::testing::TestWithParam<NotAListCase> {};

TEST_P(NotAListTest, says_why_a_list_is_not_one) {
  const NotAListCase& c = GetParam();
  PayeeRows rows;
  // The reason must follow from the returned reading alone, as the rows are not handed over.
  const auto reason = NotAListReason(LoadTextList(c.bytes, rows));
  if (c.reason == nullptr) {
    // The streamed part is evaluated just on failure, when `reason` does hold a value, so the
    // dereference is valid.
    EXPECT_FALSE(reason) << *reason;
  } else {
    EXPECT_EQ(reason.value_or("a list"), c.reason);
  }
}

// A single line with two ";", the first not at the start, is enough for a list: "TIN,NAME" above a
// good line passes. The results file is the opposite, as every line that is not blank must end in
// a code: "ACME;1" followed by "ROE;" stays a list. The code must be the last field, a single
// digit from 0 to 8 after trimming, so " 6 " counts while "9", "10" and "1;X" do not.
INSTANTIATE_TEST_SUITE_P(
    text_list, NotAListTest,
    ::testing::Values(
        NotAListCase{"empty", "", "the list holds no payee lines (the file is empty or blank)"},
        NotAListCase{"blank lines", "\xEF\xBB\xBF \r\n\t\n\n",
                     "the list holds no payee lines (the file is empty or blank)"},
        NotAListCase{"commas", "TYPE,TIN,NAME\n1,101010101,ACME\n",
                     "it looks like a .csv file (its fields are separated by commas, not \";\")"},
        NotAListCase{"tabs", "1\t101010101\tACME\n",
                     "it looks like a .csv file (its fields are separated by tabs, not \";\")"},
        NotAListCase{"one \";\" a line", "1;101010101 ACME\n2;202020202 ROE\n",
                     "no line has the form TYPE;TIN;NAME;"},
        NotAListCase{"the report picked as the list",
                     "Today's Date: 03/07/24\r\nFile being reviewed: /lists/payees.txt\r\n\r\n"
                     "Potential Errors\r\n  - No empty TINs were found.\r\nTotal rows: 0\r\n",
                     "no line has the form TYPE;TIN;NAME;"},
        NotAListCase{"a \";\" at the start does not count", ";1;101010101\n",
                     "no line has the form TYPE;TIN;NAME;"},
        // One line of the shape makes a list; the others are rows the passes judge.
        NotAListCase{"one good line among others", "TIN,NAME\n1;101010101;ACME;\n", nullptr},
        NotAListCase{"an empty TIN and name", "1;;;\n", nullptr},
        // The service's results file: every line ends in a result code 0 to 8,
        // after the name or after an account number.
        NotAListCase{"the results file",
                     "1;101010101;ACME;1\r\n2;202020202;JANE ROE;0\r\n\r\n3;303030303;X;8\r\n",
                     "it looks like the service's results file: use Convert"},
        NotAListCase{"the results file with account numbers",
                     "1;101010101;ACME;A7;1\n2;202020202;ROE; 6 \n",
                     "it looks like the service's results file: use Convert"},
        NotAListCase{"one line without a code", "1;101010101;ACME;1\n2;202020202;ROE;\n", nullptr},
        NotAListCase{"a code 9 is none", "1;101010101;ACME;9\n", nullptr},
        NotAListCase{"two digits are no code", "1;101010101;ACME;10\n", nullptr},
        NotAListCase{"a field after the code", "1;101010101;ACME;A7;1;X\n", nullptr}),
    [](const ::testing::TestParamInfo<NotAListCase>& param) {
      // Test names may hold just letters, digits and underscores and must be unique in the suite.
      // The case 'one ";" a line' becomes "one_____a_line", so two descriptions must differ in
      // more than punctuation.
      std::string name;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // have.
      for (const char c : std::string(param.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(text_list, a_list_past_its_limits_is_refused_by_name) {
  testing::TempFolder folder;
  testing::WriteBytes(folder / "l.txt", "1;101010101;A;\n\n1;202020202;B;\n1;303030303;C;\n");
  // Naming one field sets that limit and leaves the others at their defaults. The file has three
  // rows, one more than allowed.
  PayeeRows rows({.rows = 2});
  const auto read = ReadListFile(folder / "l.txt", rows);
  ASSERT_TRUE(std::holds_alternative<Failure>(read));
  EXPECT_EQ(Sentence(std::get<Failure>(read)),
            "cannot read \"" + folder / "l.txt" + "\": the list has more than 2 rows");
}

TEST(text_list, long_lines_are_read_whole_and_reading_goes_on) {
  const std::string long_name(20000, 'N');
  PayeeRows rows;
  LoadTextList("1;101010101;" + long_name + ";\n2;202020202;NEXT;\n", rows);
  // An ASSERT, not an EXPECT, so that the reads by index below do not run on missing rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.name(0), long_name);
  EXPECT_EQ(rows.name(1), "NEXT");
}

TEST(text_list, empty_file_gives_no_rows) {
  PayeeRows rows;
  EXPECT_EQ(LoadTextList("", rows).rows, 0u);
  EXPECT_EQ(LoadTextList("\xEF\xBB\xBF", rows).rows, 0u);
}

// Each line is UTF-8 when it is valid UTF-8, else Windows-1252; the type is
// the first whole character.
TEST(text_list, reads_utf8_lines_and_windows_1252_lines_as_utf8) {
  PayeeRows rows;
  // The encoding is chosen line by line: the first is valid UTF-8, while in the second \xD1, \x93
  // and \x94 are Windows-1252 for Ñ and the curly quotes. The third line's É takes two bytes, and
  // the type must hold both. In the last, \xC9 before a space is not valid UTF-8 and so becomes É;
  // with no ";" at all, the rest, space included, is the name and the TIN stays empty.
  LoadTextList(
      "2;101010101;Ren\u00E9e Dupont;\r\n"
      "2;202020202;MU\xD1OZ \x93"
      "ACME\x94;\r\n"
      "\u00C9;303030303;FIRST CHARACTER;\n"
      "\xC9 NO SEPARATORS\n",
      rows);
  EXPECT_EQ(Names(rows), (Texts{"Ren\u00E9e Dupont",
                                "MU\u00D1OZ \u201C"
                                "ACME\u201D",
                                "FIRST CHARACTER", " NO SEPARATORS"}));
  EXPECT_EQ(Types(rows), (Texts{"2", "2", "\u00C9", "\u00C9"}));
  EXPECT_EQ(Tins(rows), (Texts{"101010101", "202020202", "303030303", ""}));
}

// The file is read in chunks of 64 KiB: lines that straddle them must come
// out as from the whole text.
std::string ListAcrossChunks() {
  std::string list;
  // A line takes 15 bytes plus a name of 0 to 299, so line ends fall at varying places in the
  // chunks. 200,000 bytes pass three chunk borders (3 x 65,536 = 196,608), and the rising TIN
  // shows a row lost, doubled or joined to its neighbour.
  for (int i = 0; list.size() < 200'000; ++i) {
    list += "1;" + std::to_string(100000000 + i) + ";" + std::string(i % 300, 'N') + ";\r\n";
  }
  return list;
}

struct FileCase {
  // Used unchanged as the test's name, so it may hold just letters, digits and underscores.
  const char* what;
  // Owns its bytes, since some cases build their text at run time and a pointer into that
  // temporary would dangle.
  std::string bytes;
};

class TextListFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(TextListFileTest, reads_the_same_rows_as_from_the_whole_text) {
  testing::TempFolder folder;
  testing::WriteBytes(folder / "l.txt", GetParam().bytes);
  PayeeRows from_file;
  const auto read = ReadListFile(folder / "l.txt", from_file);
  // Stops here on a Failure, as the std::get below would throw.
  ASSERT_TRUE(std::holds_alternative<TextListReading>(read));
  PayeeRows from_text;
  const TextListReading expected = LoadTextList(GetParam().bytes, from_text);

  const auto& reading = std::get<TextListReading>(read);
  EXPECT_EQ(reading.rows, expected.rows);
  EXPECT_EQ(reading.shaped_rows, expected.shaped_rows);
  EXPECT_EQ(Types(from_file), Types(from_text));
  EXPECT_EQ(Tins(from_file), Tins(from_text));
  EXPECT_EQ(Names(from_file), Names(from_text));
  EXPECT_EQ(testing::RowLines(from_file), testing::RowLines(from_text));
}

INSTANTIATE_TEST_SUITE_P(
    text_list, TextListFileTest,
    ::testing::Values(FileCase{"byte_order_mark_and_no_final_lf",
                               "\xEF\xBB\xBF"
                               "1;101010101;A;\r\n2;202020202;B"},
                      FileCase{"blank_line_then_more",
                               "1;101010101;A;\n  \r\n2;202020202;B;\n\n3;3;C;\n"},
                      FileCase{"windows_1252_line",
                               "1;101010101;Ren\xE9"
                               "e;\n2;202020202;Ren\xC3\xA9"
                               "e;\n"},
                      FileCase{"lines_across_chunks", ListAcrossChunks()},
                      FileCase{"cr_line_ends", "1;101010101;A;1\r2;202020202;B;2\r\r3;3;C;\r"},
                      FileCase{"over_100000_rows",
                               [] {
                                 // 100,005 lines of 11 bytes make about 1.1 MB. The blank line
                                 // after them is number 100,006, so the last row must carry
                                 // 100,007 on both routes.
                                 std::string list;
                                 for (int i = 0; i < 100005; ++i) list += "2;123;N;A7\n";
                                 return list + "\n2;1;N;\n";
                               }()}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return param.param.what; });

// Excel for Mac's "Text (Macintosh)" ends lines with a CR alone: each is a
// row of its own, its account number its own, numbered as an editor shows it.
TEST(text_list, lines_ended_by_a_cr_alone_are_rows_of_their_own) {
  testing::TempFolder folder;
  testing::WriteBytes(folder / "l.txt",
                      "1;101010101;A;ACCT1\r2;202020202;B;ACCT2\r\r3;303030303;C;ACCT3\r");
  PayeeRows rows;
  const auto read = ReadListFile(folder / "l.txt", rows);
  ASSERT_TRUE(std::holds_alternative<TextListReading>(read));
  EXPECT_EQ(Tins(rows), (Texts{"101010101", "202020202", "303030303"}));
  EXPECT_EQ(Names(rows), (Texts{"A", "B", "C"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.account(0), "ACCT1");
  EXPECT_EQ(rows.account(2), "ACCT3");
  EXPECT_EQ(testing::RowLines(rows), (std::vector<std::uint32_t>{1, 2, 4}));
}

TEST(text_list, a_list_file_that_cannot_be_read_says_why) {
  testing::TempFolder folder;
  PayeeRows rows;
  // Nothing creates this file, so the Failure comes from opening it, before `rows` is touched.
  const auto read = ReadListFile(folder / "missing.txt", rows);
  ASSERT_TRUE(std::holds_alternative<Failure>(read));
  EXPECT_EQ(Sentence(std::get<Failure>(read)),
            "cannot read \"" + folder / "missing.txt" + "\": " + std::string(testing::kNoSuchFile));
}

}  // namespace
}  // namespace kestrin
