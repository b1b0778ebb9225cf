#include "prepare/payee_rows.h"

#include <gtest/gtest.h>

#include "payee_rows_for_tests.h"

namespace kestrin {
namespace {

using testing::AddRow;
using testing::ColumnOf;
using testing::RowLines;
using Texts = std::vector<std::string>;

// Each text carries its row's number, so a mixed-up column shows at once. Line numbers start at 10
// so that they can't be mistaken for indexes, accounts alternate between empty and filled, and
// only row 3 has the number flag.
PayeeRows Numbered(int count) {
  PayeeRows rows;
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(rows.Append({.type = "t" + std::to_string(i),
                             .tin = "n" + std::to_string(i),
                             .name = "m" + std::to_string(i),
                             .account = i % 2 == 0 ? "" : "a" + std::to_string(i),
                             .line = static_cast<std::uint32_t>(10 + i),
                             .tin_was_number = i == 3}));
  }
  return rows;
}

TEST(payee_rows, remove_keeps_the_other_rows_whole_and_in_order) {
  PayeeRows rows = Numbered(6);
  // Given out of order on purpose: Remove has to sort the indexes itself. Rows 1, 3 and 5 move to
  // 0, 1 and 2, so the flag of old row 3 is looked for at index 1.
  RowQueue queued = {4, 0, 2};
  rows.Remove(queued);
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::type), (Texts{"t1", "t3", "t5"}));
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::tin), (Texts{"n1", "n3", "n5"}));
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::name), (Texts{"m1", "m3", "m5"}));
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::account), (Texts{"a1", "a3", "a5"}));
  EXPECT_EQ(RowLines(rows), (std::vector<std::uint32_t>{11, 13, 15}));
  EXPECT_TRUE(rows.tin_was_number(1));
  EXPECT_FALSE(rows.tin_was_number(0));
  EXPECT_EQ(queued, (RowQueue{0, 2, 4}));  // left sorted for the caller to empty
}

TEST(payee_rows, remove_nothing_and_everything) {
  PayeeRows rows = Numbered(3);
  RowQueue none;
  rows.Remove(none);
  EXPECT_EQ(rows.size(), 3u);
  RowQueue all = {2, 1, 0};
  rows.Remove(all);
  EXPECT_TRUE(rows.empty());
}

// A cleaned text is written over the row's own, and the row's later texts
// and the other rows are left as they were.
TEST(payee_rows, shortened_texts_leave_every_other_text_as_it_was) {
  PayeeRows rows = Numbered(3);
  AddRow(rows, "1", "101010101", "ALPHA AND OMEGA");
  rows.ShortenName(3, rows.name(3).substr(6, 3));  // a part of its own text
  rows.ShortenAccount(1, "a");
  rows.ShortenName(1, "");
  // The old name "m0" has two bytes, so only "LO" fits.
  rows.ShortenName(0, "LONGER THAN BEFORE");  // cut to the old length
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::name), (Texts{"LO", "", "m2", "AND"}));
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::account), (Texts{"", "a", "", ""}));
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::tin), (Texts{"n0", "n1", "n2", "101010101"}));
}

TEST(payee_rows, texts_that_are_not_utf8_are_read_as_windows_1252) {
  PayeeRows rows;
  // The name literal is split after \x93 because the "A" of "ACME" is a hex digit and would extend
  // the escape.
  AddRow(rows, "\xC9", "12\xB3",
         "MU\xD1OZ \x93"
         "ACME\x94");
  EXPECT_EQ(rows.type(0), "\u00C9");
  EXPECT_EQ(rows.tin(0), "12\u00B3");
  EXPECT_EQ(rows.name(0),
            "MU\u00D1OZ \u201C"
            "ACME\u201D");
}

TEST(payee_rows, a_row_past_a_limit_is_refused_and_not_appended) {
  PayeeRows few_rows({.rows = 2});
  AddRow(few_rows, "1", "101010101", "FIRST");
  AddRow(few_rows, "1", "202020202", "SECOND");
  EXPECT_FALSE(few_rows.Append({.type = "1", .tin = "303030303", .name = "THIRD"}));
  EXPECT_EQ(few_rows.size(), 2u);
  EXPECT_EQ(few_rows.RefusalReason(), "the list has more than 2 rows");

  PayeeRows little_text({.text_bytes = 20});
  AddRow(little_text, "1", "101010101", "FIRST");  // 15 bytes
  EXPECT_FALSE(little_text.Append({.type = "1", .tin = "2", .name = "SIXTH"}));
  EXPECT_EQ(little_text.RefusalReason(), "the list holds more than 20 bytes of text");
  AddRow(little_text, "1", "2", "ABC");  // exactly 20 bytes
  EXPECT_EQ(ColumnOf(little_text, &PayeeRows::name), (Texts{"FIRST", "ABC"}));
  // The default text limit, as a run says it.
  EXPECT_EQ(PayeeRows().RefusalReason(), "the list holds more than 512 MiB of text");
}

// Texts of every length from 0 to 70 (past the short ones PutText copies
// itself) are appended after little room was reserved, so the list's text
// grows under them, and each reads back as appended; a copy of the list reads
// the same and keeps its texts when the original's first name is shortened.
TEST(payee_rows, texts_of_every_length_read_back_as_appended_and_copied) {
  PayeeRows rows;
  rows.Reserve(4, 64);
  std::vector<Texts> appended;
  for (std::size_t length = 0; length <= 70; ++length) {
    for (std::size_t field = 0; field < 4; ++field) {
      Texts texts(4);
      for (std::size_t k = 0; k < 4; ++k) {
        // Every byte of a text its own, so a byte copied to the wrong place shows.
        const std::size_t size = k == field ? length : (length + k) % 5;
        for (std::size_t at = 0; at < size; ++at) {
          texts[k] += static_cast<char>('A' + (length + k * 7 + at) % 26);
        }
      }
      ASSERT_TRUE(rows.Append({.type = texts[0].substr(0, 255),
                               .tin = texts[1],
                               .name = texts[2],
                               .account = texts[3],
                               .utf8 = true}));
      appended.push_back(texts);
    }
  }
  const PayeeRows copy = rows;
  rows.ShortenName(0, "");
  for (std::size_t i = 0; i < appended.size(); ++i) {
    const PayeeRows::Texts texts = copy.texts(i);
    EXPECT_EQ(texts.type, appended[i][0]) << i;
    EXPECT_EQ(texts.tin, appended[i][1]) << i;
    EXPECT_EQ(texts.name, appended[i][2]) << i;
    EXPECT_EQ(texts.account, appended[i][3]) << i;
    if (i > 0) {
      EXPECT_EQ(rows.name(i), appended[i][2]) << i;
    }
  }
}

// A list moved from is empty and can be filled again; the list moved to
// holds every row.
TEST(payee_rows, rows_moved_from_can_be_filled_again) {
  PayeeRows rows = Numbered(3);
  PayeeRows moved = std::move(rows);
  EXPECT_EQ(ColumnOf(moved, &PayeeRows::name), (Texts{"m0", "m1", "m2"}));
  rows = PayeeRows();
  AddRow(rows, "1", "101010101", "AFTER THE MOVE");
  EXPECT_EQ(ColumnOf(rows, &PayeeRows::name), (Texts{"AFTER THE MOVE"}));
  PayeeRows assigned;
  assigned = std::move(moved);
  EXPECT_EQ(ColumnOf(assigned, &PayeeRows::tin), (Texts{"n0", "n1", "n2"}));
}

}  // namespace
}  // namespace kestrin
