/*
 * Checks how BoxForDroppedFile picks a box from a dropped file's path and the height of the drop.
 * The extension is looked at first, and the distance to the two boxes counts only when it does not
 * settle the matter.
 */
#include "app/dropped_file.h"

#include <gtest/gtest.h>

namespace {

TEST(dropped_file, a_list_only_a_payee_list_can_be_goes_there_others_to_the_nearer_box) {
  // The payee list's box at height 100, the results file's at 300.
  struct Case {
    const char* path;
    int y;
    DropBox box;
  } const cases[] = {
      {"/srv/lists/payees.xlsx", 300, DropBox::kPayeeList},
      {"/srv/lists/PAYEES.XLS", 290, DropBox::kPayeeList},
      {"/srv/lists/payees.csv", 400, DropBox::kPayeeList},
      {"/srv/lists/payees.ods", 300, DropBox::kPayeeList},
      {"/srv/answers/results.txt", 290, DropBox::kResults},
      {"/srv/lists/payees.TXT", 110, DropBox::kPayeeList},
      {"/srv/answers/notes.doc", 250, DropBox::kResults},
      {"/srv/answers/no extension", 120, DropBox::kPayeeList},
      {"/srv/odd.xlsx/results", 280, DropBox::kResults},
      {"/srv/answers/results.txt", 200, DropBox::kPayeeList},  // halfway: the payee list
  };
  // With boxes at 100 and 300 the border is 200: notes.doc at 250 is 50 from the results box and
  // 150 from the other.
  for (const Case& c : cases)
    EXPECT_EQ(BoxForDroppedFile(c.path, c.y, 100, 300), c.box) << c.path << " at " << c.y;
}

}  // namespace
