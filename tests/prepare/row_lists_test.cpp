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

}  // namespace
}  // namespace kestrin
