/*
 * Exercises the helpers that reach into libxlsxwriter's own structures, on workbooks in both of
 * its modes. One test saves the file and looks at the XML inside it; the other checks the refusals
 * and frees its workbooks without saving.
 */
#include "results/xlsxwriter_internals.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;

// Unpacks the first sheet with the unzip program. The result is empty when the command cannot be
// started or prints nothing, which makes the caller's search fail.
std::string SheetXml(const std::string& workbook) {
  std::string xml;
  FILE* unzip = popen(("unzip -p '" + workbook + "' xl/worksheets/sheet1.xml").c_str(), "r");
  if (unzip == nullptr) return xml;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, unzip)) > 0;) xml.append(chunk, n);
  pclose(unzip);
  return xml;
}

// The workbook owns the sheet, so closing or freeing the workbook ends both.
struct Book {
  lxw_workbook* workbook;
  lxw_worksheet* sheet;
};

Book NewBook(const std::string& file, bool constant_memory) {
  lxw_workbook_options options{};
  options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  return {workbook, workbook_add_worksheet(workbook, nullptr)};
}

TEST(xlsxwriter_internals, an_inline_text_cell_becomes_an_empty_text) {
  TempFolder folder;
  const std::string file = folder / "book.xlsx";
  Book book = NewBook(file, true);
  // The library writes no cell for an empty text without a format, so a space holds the place
  // until it is emptied. Column 1 counts from 0 and is B.
  ASSERT_EQ(worksheet_write_string(book.sheet, 0, 1, " ", nullptr), LXW_NO_ERROR);
  EXPECT_TRUE(MakeEmptyTextCell(book.sheet, 0, 1));
  ASSERT_EQ(workbook_close(book.workbook), LXW_NO_ERROR);
  const std::string sheet = SheetXml(file);
  EXPECT_NE(sheet.find("<c r=\"B1\" t=\"inlineStr\"><is><t></t></is></c>"), std::string::npos)
      << sheet;
}

TEST(xlsxwriter_internals, refuses_what_it_cannot_change_safely) {
  TempFolder folder;
  Book in_memory = NewBook(folder / "a.xlsx", false);
  ASSERT_EQ(worksheet_write_string(in_memory.sheet, 0, 0, " ", nullptr), LXW_NO_ERROR);
  EXPECT_FALSE(MakeEmptyTextCell(in_memory.sheet, 0, 0));  // no constant-memory row
  EXPECT_FALSE(SheetScratchFailed(in_memory.sheet));
  lxw_workbook_free(in_memory.workbook);

  Book streamed = NewBook(folder / "b.xlsx", true);
  ASSERT_EQ(worksheet_write_number(streamed.sheet, 0, 0, 1, nullptr), LXW_NO_ERROR);
  EXPECT_FALSE(MakeEmptyTextCell(streamed.sheet, 0, 0));  // a number, not a text
  EXPECT_FALSE(MakeEmptyTextCell(streamed.sheet, 0, 1));  // no cell there
  // In constant-memory mode only the current row, here 0, is still held as cells.
  EXPECT_FALSE(MakeEmptyTextCell(streamed.sheet, 1, 0));  // another row
  EXPECT_FALSE(SheetScratchFailed(streamed.sheet));
  lxw_workbook_free(streamed.workbook);
}

}  // namespace
}  // namespace kestrin
