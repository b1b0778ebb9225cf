/*
 * Checks the pass that finds rows with the same TIN, by the report lines it writes and the rows it
 * queues. Small lists come first, with their results spelled out; then random lists go through
 * both the pass and PairwiseScan, a slow but simple reference, and the bytes and queues must be
 * equal. RowsWithTins names each row after its index, which lets DuplicateLine work out a line's
 * text from two indexes alone.
 */
#include "prepare/duplicate_tin_pass.h"

#include <gtest/gtest.h>

#include <random>

#include "payee_rows_for_tests.h"
#include "report_lines.h"

namespace kestrin {
namespace {

using testing::AddRow;
using testing::LinesOf;
using Lines = std::vector<std::string>;

// Row i gets the name NAMEi, so rows with equal TINs can still be told apart in the report.
PayeeRows RowsWithTins(const std::vector<std::string>& tins) {
  PayeeRows rows;
  for (std::size_t i = 0; i < tins.size(); ++i)
    AddRow(rows, "1", tins[i], "NAME" + std::to_string(i));
  return rows;
}

// The line for rows j and k (from 0), which RowsWithTins numbers from 1.
std::string DuplicateLine(std::size_t j, std::size_t k) {
  return "Line " + std::to_string(j + 1) + " (Name is NAME" + std::to_string(j) +
         ") - Identical TIN shows up again on Line " + std::to_string(k + 1) + " (Name is NAME" +
         std::to_string(k) + "). Line " + std::to_string(k + 1) + " is removed.";
}

// Three equal TINs give the pairs (0, 1) and (0, 2) but not (1, 2), as row 2 is already queued by
// then. The queue counts rows from 0, while the report's lines count from 1.
TEST(duplicate_tin_pass, later_occurrences_pair_with_the_first) {
  PayeeRows rows = RowsWithTins({"101010101", "101010101", "101010101"});
  Report report;
  RowQueue queued;
  RunDuplicateTinPass(report, rows, queued);
  EXPECT_EQ(LinesOf(report), (Lines{DuplicateLine(0, 1), DuplicateLine(0, 2)}));
  EXPECT_EQ(queued, (RowQueue{1, 2}));
}

// Row 0 repeats at row 3 and row 1 at row 2. The line for row 3 comes first because its first
// occurrence does, though row 2 stands earlier in the list.
TEST(duplicate_tin_pass, lines_follow_the_first_occurrence_order) {
  PayeeRows rows = RowsWithTins({"111111110", "222222220", "222222220", "111111110"});
  Report report;
  RowQueue queued;
  RunDuplicateTinPass(report, rows, queued);
  EXPECT_EQ(LinesOf(report), (Lines{DuplicateLine(0, 3), DuplicateLine(1, 2)}));
}

TEST(duplicate_tin_pass, type_and_name_do_not_matter) {
  PayeeRows rows;
  AddRow(rows, "1", "101010101", "ACME");
  AddRow(rows, "2", "101010101", "SOMEONE ELSE");
  Report report;
  RowQueue queued;
  RunDuplicateTinPass(report, rows, queued);
  EXPECT_EQ(LinesOf(report),
            (Lines{"Line 1 (Name is ACME) - Identical TIN shows up again on Line 2 (Name is "
                   "SOMEONE ELSE). Line 2 is removed."}));
  EXPECT_EQ(queued, (RowQueue{1}));
}

// The closing line stands in for the missing pairs, and nothing is queued.
TEST(duplicate_tin_pass, no_repeat_writes_only_the_closing_line) {
  PayeeRows rows = RowsWithTins({"101010101", "202020202"});
  Report report;
  RowQueue queued;
  RunDuplicateTinPass(report, rows, queued);
  EXPECT_EQ(LinesOf(report), (Lines{"  - No duplicate TINs were found in this list."}));
  EXPECT_TRUE(queued.empty());
}

// The pairwise scan the pass replaces: every pair (j, k), k not yet queued.
void PairwiseScan(Report& report, const PayeeRows& rows, RowQueue& queued) {
  for (std::size_t j = 0; j < rows.size(); ++j) {
    for (std::size_t k = j + 1; k < rows.size(); ++k) {
      if (rows.tin(j) != rows.tin(k)) continue;
      // Without this, three equal rows would report row 2 twice, under row 0 and again under row
      // 1. A queued j needs no check of its own: its later equals were all queued with the first
      // occurrence.
      if (std::find(queued.begin(), queued.end(), k) != queued.end()) continue;
      report.Line("Line ", rows.line(j), " (Name is ", rows.name(j),
                  ") - Identical TIN shows up again on Line ", rows.line(k), " (Name is ",
                  rows.name(k), "). Line ", rows.line(k), " is removed.");
      queued.push_back(static_cast<std::uint32_t>(k));
    }
  }
  if (queued.empty()) report.Line("  - No duplicate TINs were found in this list.");
}

// The pass on the rows of `tins` writes the lines and queues the rows the
// pairwise scan does.
void ExpectAsThePairwiseScan(const std::vector<std::string>& tins, int round) {
  PayeeRows rows = RowsWithTins(tins);
  Report fast, slow;
  RowQueue fast_queue, slow_queue;
  RunDuplicateTinPass(fast, rows, fast_queue);
  PairwiseScan(slow, rows, slow_queue);
  // Fatal assertions leave only this function, so the callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop at the first round that differs.
  ASSERT_EQ(fast.bytes(), slow.bytes()) << "round " << round;
  ASSERT_EQ(fast_queue, slow_queue) << "round " << round;
}

TEST(duplicate_tin_pass, writes_what_the_pairwise_scan_writes) {
  std::mt19937 random(20241214);
  for (int round = 0; round < 200; ++round) {
    // Size 0 is drawn too, which holds the pass to the reference on an empty list.
    std::uniform_int_distribution<int> size(0, 60);
    // The upper bound runs from 1 to 7, giving two to eight possible TINs for up to 60 rows.
    std::uniform_int_distribution<int> tin(0, round % 7 + 1);  // few distinct TINs: many repeats
    std::vector<std::string> tins;
    // Eight fixed digits and one drawn digit make nine, the length of a TIN.
    for (int i = size(random); i > 0; --i) tins.push_back("10000000" + std::to_string(tin(random)));
    ASSERT_NO_FATAL_FAILURE(ExpectAsThePairwiseScan(tins, round));
  }
}

// TINs of nine bytes that are digits but for one byte next to the digits
// (":", "/", a byte from 0x80 whose low half is a digit's), or that are all
// digits, among others: only equal texts are repeats, however their keys
// are made.
TEST(duplicate_tin_pass, nine_bytes_close_to_digits_are_told_from_digits) {
  // Byte 0xB1 has the same low half as the digit 1 (0x31), so a key made from low halves alone
  // would take "10000000\xB1" for "100000001". Texts of eight and ten digits are mixed in as well.
  // The literal after \xB0 is split because a hex escape would otherwise take in the zeros that
  // follow.
  const std::vector<std::string> drawn = {"100000001",
                                          "10000000:",
                                          "10000000/",
                                          "1000:0001",
                                          "/00000001",
                                          "10000000\xB1",
                                          "\xB0"
                                          "00000001",
                                          "100000011",
                                          "00000000",
                                          "1000000001",
                                          "100 00001",
                                          "000000000"};
  std::mt19937 random(38);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> tins;
    // Up to 39 rows are drawn from twelve texts, so most lists hold true repeats beside the near
    // misses.
    for (int i = static_cast<int>(random() % 40); i > 0; --i) {
      tins.push_back(drawn[random() % drawn.size()]);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectAsThePairwiseScan(tins, round));
  }
}

}  // namespace
}  // namespace kestrin
