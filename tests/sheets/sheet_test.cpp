#include "sheets/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/cell_reference.h"

namespace kestrin::sheets {
namespace {

TEST(sheet, finds_cells_added_out_of_order_and_the_later_of_two_at_one_place) {
  Sheet sheet;
  sheet.AddText(5, 1, "late row");
  sheet.AddNumber(0, 0, 1, false);
  sheet.AddNumber(2, 0, 2, false);
  // The number added just before sits at the same place; the later text must win in kind and in
  // value.
  sheet.AddText(2, 0, "replaced");
  sheet.Finish();
  EXPECT_EQ(sheet.ReadText(5, 1), "late row");
  EXPECT_EQ(sheet.ReadNumber(0, 0), 1);
  EXPECT_EQ(sheet.KindOf(2, 0), CellKind::kText);
  EXPECT_EQ(sheet.ReadText(2, 0), "replaced");
  EXPECT_EQ(sheet.KindOf(1, 0), CellKind::kEmpty);
  EXPECT_EQ(sheet.EndRow(), 6u);
}

// Read row after row, as a run reads its columns, cells a row leaves out (and
// a column no row has) read empty, and every other cell as it was added,
// duplicates at one place the later.
TEST(sheet, cells_read_row_after_row_with_gaps_read_as_added) {
  Sheet sheet;
  for (std::uint32_t r = 0; r < 300; ++r) {
    if (r % 3 != 1) sheet.AddNumber(r, 0, r, false);
    if (r % 5 != 2) sheet.AddText(r, 1, "row " + std::to_string(r));
    if (r % 7 == 3) sheet.AddText(r, 1, "again " + std::to_string(r));
  }
  sheet.Finish();
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t r = 0; r < 300; ++r) {
      EXPECT_EQ(sheet.KindOf(r, 0), r % 3 != 1 ? CellKind::kNumber : CellKind::kEmpty) << r;
      if (r % 3 != 1) {
        EXPECT_EQ(sheet.ReadNumber(r, 0), r);
      }
      const std::string text = r % 7 == 3   ? "again " + std::to_string(r)
                               : r % 5 != 2 ? "row " + std::to_string(r)
                                            : "";
      EXPECT_EQ(sheet.ReadText(r, 1), text) << r;
      EXPECT_EQ(sheet.KindOf(r, 2), CellKind::kEmpty) << r;
    }
  }
}

TEST(sheet, a_cell_not_kept_still_counts_for_the_end_row) {
  Sheet sheet;
  sheet.AddText(1, 0, "a");
  // Row 9 gets no cell, yet the end row becomes 9 + 1 = 10.
  sheet.NoteRow(9);
  sheet.Finish();
  EXPECT_EQ(sheet.EndRow(), 10u);
  EXPECT_EQ(sheet.KindOf(9, 0), CellKind::kEmpty);
}

// The first rows keep every column; the choice, made once from them, says
// which columns the rows below keep. A cell not kept still counts for the
// end row, and the choice ends with the sheet.
TEST(sheet, a_column_choice_keeps_the_first_rows_whole_and_the_chosen_columns_below) {
  int chosen = 0;
  std::uint32_t rows_seen = 0;
  const ColumnChoice choice{2, [&](const Sheet& first) {
                              ++chosen;
                              rows_seen = first.EndRow();
                              // The first rows as read, in order whatever order they came.
                              EXPECT_EQ(first.ReadText(0, 3), "Tax ID");
                              EXPECT_EQ(first.ReadText(1, 0), "a2");
                              return std::vector<std::uint32_t>{3, 1};
                            }};
  Sheet sheet;
  sheet.ChooseColumnsWith(&choice);
  sheet.AddText(1, 0, "a2");
  sheet.AddText(0, 3, "Tax ID");
  sheet.AddText(0, 0, "City");
  EXPECT_TRUE(sheet.Keeps(1, 7));
  EXPECT_EQ(chosen, 0);
  sheet.AddText(2, 0, "dropped");
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(rows_seen, 2u);
  sheet.AddNumber(2, 1, 7, false);
  sheet.AddText(2, 3, "kept");
  sheet.AddOther(5, 2, CellKind::kBlank);
  sheet.AddSharedText(6, 4, 0);
  sheet.AddText(1, 5, "a late cell of the first rows");
  sheet.Finish();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(sheet.ReadText(0, 0), "City");
  EXPECT_EQ(sheet.ReadText(1, 5), "a late cell of the first rows");
  EXPECT_EQ(sheet.KindOf(2, 0), CellKind::kEmpty);
  EXPECT_EQ(sheet.ReadNumber(2, 1), 7);
  EXPECT_EQ(sheet.ReadText(2, 3), "kept");
  EXPECT_EQ(sheet.KindOf(5, 2), CellKind::kEmpty);
  EXPECT_EQ(sheet.EndRow(), 7u);
  EXPECT_EQ(sheet.EndColumn(), 6u);
  EXPECT_TRUE(sheet.Keeps(9, 0));  // finished: nothing is chosen any more
}

TEST(sheet, shared_texts_come_before_the_sheets_own) {
  TextPool shared;
  shared.Add("first");
  shared.Add("second");
  Sheet sheet;
  sheet.SetSharedTexts(std::move(shared));
  sheet.AddText(0, 0, "own");
  // The last argument counts from zero in the shared pool, so 1 is "second", although the sheet
  // has a text of its own by now.
  sheet.AddSharedText(0, 1, 1);
  sheet.Finish();
  EXPECT_EQ(sheet.ReadText(0, 0), "own");
  EXPECT_EQ(sheet.ReadText(0, 1), "second");
  // A place without a cell reads as empty text.
  EXPECT_EQ(sheet.ReadText(0, 2), "");
}

TEST(sheet, only_numbers_are_dates) {
  Sheet sheet;
  sheet.AddNumber(0, 0, 45356, true);
  sheet.AddOther(0, 1, CellKind::kBoolean);
  sheet.Finish();
  EXPECT_TRUE(sheet.IsDate(0, 0));
  EXPECT_FALSE(sheet.IsDate(0, 1));
  EXPECT_EQ(sheet.ReadNumber(0, 1), 0);
}

// Numbers are kept apart from their cells: sorting the cells must keep each
// one with its own value, up to the last row and column.
TEST(sheet, every_cell_keeps_its_value_however_they_come) {
  Sheet sheet;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    // 7919 and 1000 share no factor, so the remainders 0, 919, 838 and so on hit each row exactly
    // once.
    const std::uint32_t row = (i * 7919u) % 1000u;  // every row once, out of order
    sheet.AddNumber(row, 0, row + 0.5, row % 2 == 0);
    sheet.AddText(row, 1, std::to_string(row));
  }
  sheet.AddNumber(kMaxRows - 1, kMaxColumns - 1, -1, false);
  sheet.Finish();
  for (std::uint32_t row = 0; row < 1000; ++row) {
    EXPECT_EQ(sheet.ReadNumber(row, 0), row + 0.5);
    EXPECT_EQ(sheet.IsDate(row, 0), row % 2 == 0);
    EXPECT_EQ(sheet.ReadText(row, 1), std::to_string(row));
  }
  EXPECT_EQ(sheet.ReadNumber(kMaxRows - 1, kMaxColumns - 1), -1);
  EXPECT_EQ(sheet.KindOf(kMaxRows - 1, kMaxColumns - 2), CellKind::kEmpty);
  EXPECT_EQ(sheet.EndRow(), kMaxRows);
}

// A sheet given up row by row, as a run takes its rows, reads every row not
// given up yet as the whole sheet does: across blocks of cells, numbers and
// texts, with shared texts used again far below their first use (a payee
// listed twice), one used on every row, one past the table, and cells that
// came out of order. A copy taken before reads whole afterwards.
TEST(sheet, rows_not_given_up_read_as_the_whole_sheet_does) {
  constexpr std::uint32_t kRows = 150'000;
  const auto build = [] {
    TextPool shared;
    for (std::uint32_t i = 0; i < kRows; ++i) shared.Add("shared text of row " + std::to_string(i));
    Sheet sheet;
    sheet.SetSharedTexts(std::move(shared));
    for (std::uint32_t r = 0; r < kRows; ++r) {
      if (r % 4 != 1) sheet.AddNumber(r, 0, r * 1.5, r % 8 == 0);
      // Mostly its own row's text; every 10th row one from far above.
      sheet.AddSharedText(r, 1, r % 10 == 9 ? r / 1000 : r);
      sheet.AddSharedText(r, 2, 7);
      if (r % 3 == 0) sheet.AddText(r, 3, "own " + std::to_string(r));
      if (r % 5000 == 4999) sheet.AddSharedText(r, 4, kRows + 1);  // past the table
    }
    sheet.AddText(12'345, 5, "late cell");  // out of order: the sheet is sorted
    sheet.Finish();
    return sheet;
  };
  const Sheet whole = build();
  Sheet giving_up = build();
  const Sheet copy = giving_up;
  for (std::uint32_t r = 0; r < kRows; ++r) {
    if (r % 1000 == 0) giving_up.GiveUpRowsBefore(r);
    for (std::uint32_t c = 0; c < 6; ++c) {
      ASSERT_EQ(giving_up.KindOf(r, c), whole.KindOf(r, c)) << r << ", " << c;
      ASSERT_EQ(giving_up.ReadText(r, c), whole.ReadText(r, c)) << r << ", " << c;
      ASSERT_EQ(giving_up.ReadNumber(r, c), whole.ReadNumber(r, c)) << r << ", " << c;
      ASSERT_EQ(giving_up.IsDate(r, c), whole.IsDate(r, c)) << r << ", " << c;
    }
  }
  EXPECT_EQ(giving_up.ReadText(12'345, 5), "");  // given up: read as empty
  giving_up.GiveUpRowsBefore(kRows);
  EXPECT_EQ(giving_up.KindOf(kRows - 1, 1), CellKind::kEmpty);
  EXPECT_EQ(giving_up.EndRow(), kRows);
  for (const std::uint32_t r : {0u, 9u, 12'345u, 99'999u, kRows - 1}) {
    for (std::uint32_t c = 0; c < 6; ++c) {
      EXPECT_EQ(copy.ReadText(r, c), whole.ReadText(r, c)) << r << ", " << c;
      EXPECT_EQ(copy.ReadNumber(r, c), whole.ReadNumber(r, c)) << r << ", " << c;
    }
  }
}

// A merged range shows its first cell; the cells it covers read blank, and
// stay cells (rows count on). Ranges may come in any order and orientation.
TEST(sheet, cells_a_merged_range_covers_read_blank) {
  Sheet sheet;
  for (std::uint32_t row = 0; row < 6; ++row) {
    for (std::uint32_t column = 0; column < 4; ++column) {
      sheet.AddNumber(row, column, row * 10 + column, false);
    }
  }
  sheet.AddText(kMaxRows - 1, kMaxColumns - 1, "far");
  sheet.BlankCovered({{4, 2, 3, 1},  // C5:B4, given backwards
                      {0, 0, 0, 2},  // A1:C1
                      {0, 0, 0, 2},  // the same again: A1 is still its first cell
                      {1, 3, 5, 3},  // D2:D6
                      {2, 0, 2, 1},  // A3:B3, whose first cell another range covers
                      {1, 0, 3, 0},  // A2:A4
                      {kMaxRows - 2, kMaxColumns - 2, kMaxRows - 1, kMaxColumns - 1}});
  const char* const kExpected[] = {"NBBN",   // row 1
                                   "NNNN",   // row 2: D2 is the first of D2:D6
                                   "BBNB",   // row 3: A3 under A2:A4
                                   "BNBB",   // row 4: B4 is the first of B4:C5
                                   "NBBB",   // row 5
                                   "NNNB"};  // row 6
  for (std::uint32_t row = 0; row < 6; ++row) {
    for (std::uint32_t column = 0; column < 4; ++column) {
      SCOPED_TRACE(CellReferenceName(row, column));
      if (kExpected[row][column] == 'B') {
        EXPECT_EQ(sheet.KindOf(row, column), CellKind::kBlank);
      } else {
        EXPECT_EQ(sheet.ReadNumber(row, column), row * 10 + column);
      }
    }
  }
  EXPECT_EQ(sheet.KindOf(kMaxRows - 1, kMaxColumns - 1), CellKind::kBlank);
  EXPECT_EQ(sheet.EndRow(), kMaxRows);
}

}  // namespace
}  // namespace kestrin::sheets
