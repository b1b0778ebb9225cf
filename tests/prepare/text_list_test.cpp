#include "prepare/text_list.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "payee_rows_for_tests.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::ColumnOf;
using Texts = std::vector<std::string>;

Texts Types(const PayeeRows& rows) { return ColumnOf(rows, &PayeeRows::type); }
Texts Tins(const PayeeRows& rows) { return ColumnOf(rows, &PayeeRows::tin); }
Texts Names(const PayeeRows& rows) { return ColumnOf(rows, &PayeeRows::name); }

TEST(text_list, reads_one_row_per_line_and_drops_cr_before_lf) {
  PayeeRows rows;
  const TextListReading reading =
      LoadTextList("1;101010101;ACME;\r\n2;202020202;JANE ROE;\r\n3;303030303;LAST", rows);
  EXPECT_EQ(reading.rows, 3u);
  EXPECT_EQ(reading.stop, ListStop::kEndOfFile);
  EXPECT_EQ(Types(rows), (Texts{"1", "2", "3"}));
  EXPECT_EQ(Tins(rows), (Texts{"101010101", "202020202", "303030303"}));
  EXPECT_EQ(Names(rows), (Texts{"ACME", "JANE ROE", "LAST"}));
}

TEST(text_list, trims_each_line_before_cutting) {
  PayeeRows rows;
  LoadTextList(" \t1;101010101;ACME;  \n", rows);
  EXPECT_EQ(Types(rows), (Texts{"1"}));
  EXPECT_EQ(Names(rows), (Texts{"ACME"}));
}

TEST(text_list, skips_a_utf8_byte_order_mark) {
  PayeeRows rows;
  LoadTextList(
      "\xEF\xBB\xBF"
      "1;101010101;ACME;\n",
      rows);
  EXPECT_EQ(Types(rows), (Texts{"1"}));
}

TEST(text_list, first_blank_line_ends_the_list_and_counts_what_is_left) {
  PayeeRows rows;
  const TextListReading reading = LoadTextList(
      "1;101010101;A;\n1;202020202;B;\n \t\r\n1;303030303;C;\n\n1;404040404;D;\n", rows);
  EXPECT_EQ(reading.rows, 2u);
  EXPECT_EQ(reading.stop, ListStop::kBlankLine);
  EXPECT_EQ(reading.blank_line, 3u);
  EXPECT_EQ(reading.rows_not_read, 2u);
}

TEST(text_list, trailing_blank_lines_leave_nothing_unread) {
  PayeeRows rows;
  const TextListReading reading = LoadTextList("1;101010101;A;\n\n\r\n\n", rows);
  EXPECT_EQ(reading.rows, 1u);
  EXPECT_EQ(reading.stop, ListStop::kEndOfFile);
  EXPECT_EQ(reading.rows_not_read, 0u);
}

TEST(text_list, reads_at_most_the_service_limit) {
  std::string list;
  for (int i = 0; i < 100001; ++i) list += "1;101010101;A;\n";
  PayeeRows rows;
  const TextListReading reading = LoadTextList(list, rows);
  EXPECT_EQ(rows.size(), 100000u);
  EXPECT_EQ(reading.stop, ListStop::kRowLimit);
  EXPECT_EQ(reading.rows_not_read, 1u);
}

TEST(text_list, exactly_the_limit_leaves_nothing_unread) {
  std::string list;
  for (int i = 0; i < 100000; ++i) list += "1;101010101;A;\n";
  PayeeRows rows;
  EXPECT_EQ(LoadTextList(list, rows).stop, ListStop::kEndOfFile);
}

TEST(text_list, long_lines_are_read_whole_and_reading_goes_on) {
  const std::string long_name(20000, 'N');
  PayeeRows rows;
  LoadTextList("1;101010101;" + long_name + ";\n2;202020202;NEXT;\n", rows);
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

TEST(text_list, the_row_limit_reads_as_the_report_writes_it) {
  EXPECT_EQ(MaxTextListRowsText(), "100,000");
}

// The file is read in chunks of 64 KiB: lines that straddle them must come
// out as from the whole text.
std::string ListAcrossChunks() {
  std::string list;
  for (int i = 0; list.size() < 200'000; ++i) {
    list += "1;" + std::to_string(100000000 + i) + ";" + std::string(i % 300, 'N') + ";\r\n";
  }
  return list;
}

struct FileCase {
  const char* what;
  std::string bytes;
};

class TextListFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(TextListFileTest, reads_the_same_rows_as_from_the_whole_text) {
  testing::TempFolder folder;
  testing::WriteBytes(folder / "l.txt", GetParam().bytes);
  PayeeRows from_file;
  const auto read = LoadTextListFile(folder / "l.txt", from_file);
  ASSERT_TRUE(std::holds_alternative<TextListReading>(read));
  PayeeRows from_text;
  const TextListReading expected = LoadTextList(GetParam().bytes, from_text);

  const auto& reading = std::get<TextListReading>(read);
  EXPECT_EQ(reading.rows, expected.rows);
  EXPECT_EQ(reading.stop, expected.stop);
  EXPECT_EQ(reading.blank_line, expected.blank_line);
  EXPECT_EQ(reading.rows_not_read, expected.rows_not_read);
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
                      FileCase{"over_the_row_limit",
                               [] {
                                 std::string list;
                                 for (int i = 0; i < 100005; ++i) list += "2;123;N;\n";
                                 return list + "\n2;1;N;\n";
                               }()},
                      FileCase{"empty", ""}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return param.param.what; });

TEST(text_list, a_list_file_that_cannot_be_read_says_why) {
  testing::TempFolder folder;
  PayeeRows rows;
  const auto read = LoadTextListFile(folder / "missing.txt", rows);
  ASSERT_TRUE(std::holds_alternative<Failure>(read));
  EXPECT_EQ(std::get<Failure>(read).message,
            "cannot read \"" + folder / "missing.txt" + "\": No such file or directory");
}

}  // namespace
}  // namespace kestrin
