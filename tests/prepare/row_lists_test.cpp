/*
 * Exercises the three parallel lists of a table of rows and the string list they are made of. Row
 * i of Numbered holds the texts ti, ni and mi, so a removal that treats one list differently from
 * the others shows as a wrong digit. The other tests use a single RowList and cover replaced
 * texts, very long texts and appending with one byte left out.
 */
#include "prepare/row_lists.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

RowLists Numbered(int count) {
  RowLists rows;
  for (int i = 0; i < count; ++i) {
    rows.Append("t" + std::to_string(i), "n" + std::to_string(i), "m" + std::to_string(i));
  }
  return rows;
}

TEST(remove_rows, removes_queued_rows_from_all_three_lists_in_any_order) {
  RowLists rows = Numbered(6);
  DeleteList queued = {4, 0, 2};
  RemoveRows(rows, queued);
  EXPECT_EQ(rows.TYPE_LIST, (RowList{"t1", "t3", "t5"}));
  EXPECT_EQ(rows.TIN_LIST, (RowList{"n1", "n3", "n5"}));
  EXPECT_EQ(rows.NAME_LIST, (RowList{"m1", "m3", "m5"}));
  EXPECT_EQ(queued, (DeleteList{0, 2, 4}));  // left sorted for the caller to empty
}

TEST(remove_rows, empty_queue_and_everything_queued) {
  RowLists rows = Numbered(3);
  DeleteList none;
  RemoveRows(rows, none);
  EXPECT_EQ(rows.size(), 3u);
  DeleteList all = {2, 1, 0};
  RemoveRows(rows, all);
  EXPECT_EQ(rows.size(), 0u);
  EXPECT_TRUE(rows.NAME_LIST.empty());
  EXPECT_TRUE(rows.TYPE_LIST.empty());
}

TEST(row_list, set_keeps_every_other_row_whether_shorter_longer_or_taken_from_itself) {
  RowList list{"ALPHA", "BETA", "GAMMA"};
  list.Set(1, "BE");                       // shorter: in place
  list.Set(0, "ALPHA AND OMEGA");          // longer: moved to the end
  list.Set(2, list[2].substr(1));          // a part of its own text
  list.Set(1, std::string_view(list[0]));  // another row's text, longer
  EXPECT_EQ(list, (RowList{"ALPHA AND OMEGA", "ALPHA AND OMEGA", "AMMA"}));
  list.Set(0, "");
  EXPECT_EQ(list[0], "");
  EXPECT_EQ(list[1], "ALPHA AND OMEGA");
}

TEST(row_list, texts_of_sixteen_mebibytes_and_more_are_kept_whole) {
  const std::string huge(std::size_t{1} << 24, 'x');  // one byte past the short form
  RowList list{"a"};
  list.push_back(huge);
  list.push_back("b");
  // The new text has 16777215 bytes, a length the short form could hold. Reading rows 0 and 2
  // afterwards shows that the neighbours of such an entry are still found.
  list.Set(1, huge.substr(1));  // a long text made shorter stays long
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1].size(), huge.size() - 1);
  EXPECT_EQ(list[2], "b");
  DeleteList first = {0};
  list.RemoveRows(first);
  EXPECT_EQ(list[0].size(), huge.size() - 1);
  EXPECT_EQ(list[1], "b");
}

TEST(row_list, push_back_without_drops_only_the_given_byte) {
  RowList list;
  list.PushBackWithout("A;B;;C", ';');
  list.PushBackWithout("PLAIN", ';');
  // A text made up of nothing but the dropped byte still adds a row, an empty one, so the list
  // grows by one for each call here.
  list.PushBackWithout(";;", ';');
  EXPECT_EQ(list, (RowList{"ABC", "PLAIN", ""}));
}

}  // namespace
}  // namespace kestrin
