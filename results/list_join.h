#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/prepared_list.h"

namespace kestrin {

// How the results and the payee list they were joined to account for each
// other.
struct JoinCounts {
  std::size_t list_rows = 0;
  std::size_t rows_not_sent = 0;           // removed, or left out for their TIN
  std::size_t rows_without_result = 0;     // sent, and no results line answers them
  std::size_t lines_without_list_row = 0;  // results lines with a code that no row sent has
};

// The rows of a prepared payee list that were sent, found again by what a
// results line carries, and which of them the results answered. Two hash
// tables of row numbers, 4 bytes a slot and two slots a row, so a
// million-row list costs 16 MB here, and a line is found in one probe or two.
class ListJoin {
 public:
  static constexpr std::uint32_t kNoRow = UINT32_MAX;

  explicit ListJoin(const PreparedList& list);

  // The row sent that a results line answers: by its account number when
  // it carries one that a row was sent with (among several such rows, the
  // one with its TIN), else by its TIN and its name as it was sent (letters'
  // case and white space at either end aside). kNoRow when there is none.
  std::uint32_t Find(std::string_view tin, std::string_view name, std::string_view account) const;

  // Notes that a results line with `result_code` (0 to 8) answered `row`;
  // the first answer is kept.
  void Answer(std::uint32_t row, int result_code);
  // The code that first answered `row`, or -1.
  int answer(std::uint32_t row) const;

  // Counts a results line with a code that found no row.
  void CountLineWithoutRow() { ++lines_without_row_; }
  JoinCounts counts() const;

  const PreparedList& list() const { return list_; }

 private:
  // Open addressing: each slot holds a sent row, or kNoRow. Rows with equal
  // keys lie along one probe sequence in list order.
  class RowTable {
   public:
    explicit RowTable(std::size_t rows);
    void Insert(std::uint64_t key, std::uint32_t row);
    // Calls `visit` on each row along `key`'s probe sequence, until it
    // returns true or the sequence ends; the rows whose keys differ are
    // the caller's to skip.
    template <typename Visit>
    void Probe(std::uint64_t key, Visit visit) const;

   private:
    std::vector<std::uint32_t> slots_;
  };

  const PreparedList& list_;
  RowTable by_account_;                // sent rows with an account number, by it
  RowTable by_tin_;                    // sent rows, by TIN
  std::vector<std::uint8_t> answers_;  // each row's first code + 1; 0 for none
  std::size_t lines_without_row_ = 0;
};

}  // namespace kestrin
