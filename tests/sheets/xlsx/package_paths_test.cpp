/*
 * Checks how a relationship target is joined to a folder to give a part name, and how a part's
 * name gives its folder and its relationships part.
 */
#include "sheets/xlsx/package_paths.h"

#include <gtest/gtest.h>

namespace kestrin::sheets {
namespace {

struct TargetCase {
  const char* folder;
  const char* target;
  const char* part;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case as its two inputs,
// such as "xl/ + ./styles.xml".
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.folder << " + " << c.target; }

class ResolveTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ResolveTargetTest, gives_the_part_name) {
  EXPECT_EQ(ResolveTarget(GetParam().folder, GetParam().target), GetParam().part);
}

// A leading slash makes the target ignore the folder, and "." and empty segments vanish. Each ".."
// drops one folder and does nothing at the root: of the three in the passwd case, the first drops
// "xl" and the others have nothing left to drop.
INSTANTIATE_TEST_SUITE_P(
    package_paths, ResolveTargetTest,
    ::testing::Values(TargetCase{"xl/", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
                      TargetCase{"xl/", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
                      TargetCase{"xl/", "./styles.xml", "xl/styles.xml"},
                      TargetCase{"xl/", "../docProps/app.xml", "docProps/app.xml"},
                      TargetCase{"xl/", "../../../etc/passwd", "etc/passwd"},
                      TargetCase{"", "xl//workbook.xml", "xl/workbook.xml"}));

TEST(package_paths, folder_and_relationships_of_a_part) {
  EXPECT_EQ(PartFolderOf("xl/workbook.xml"), "xl/");
  EXPECT_EQ(PartFolderOf("workbook.xml"), "");
  EXPECT_EQ(RelationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(RelationshipsPartOf("workbook.xml"), "_rels/workbook.xml.rels");
}

}  // namespace
}  // namespace kestrin::sheets
