#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "results/list_join.h"

struct lxw_workbook;
struct lxw_format;

namespace kestrin {

inline constexpr std::string_view kFollowUpSheetName = "Follow-up";

// The results lines with a code 1 to 5, kept as they are converted for the
// "Follow-up" sheet, which lists them by code once all are read. Their texts
// lie back to back in one buffer, each cut to what a cell can show.
class FollowUpLines {
 public:
  // Keeps a line of code 1 to 5 (others are not kept): the row it has on the
  // results sheet (from 1, as a spreadsheet counts), its texts as the
  // results file holds them, and the list row it answers (ListJoin::kNoRow
  // when there is none or no list).
  void Add(int result_code, std::uint32_t sheet_row, std::string_view tin, std::string_view name,
           std::string_view account, std::uint32_t list_row);

  struct Line {
    std::uint32_t sheet_row;
    std::uint32_t list_row;
    std::uint32_t start;
    std::array<std::uint32_t, 3> sizes;  // of the TIN, the name and the account
  };
  // The lines kept of `result_code` (1 to 5), in file order.
  const std::vector<Line>& of_code(int result_code) const {
    return by_code_[static_cast<std::size_t>(result_code - 1)];
  }
  std::string_view text(const Line& line, std::size_t field) const;
  std::size_t size() const;

 private:
  std::array<std::vector<Line>, 5> by_code_;
  std::string text_;
};

struct FollowUpFormats {
  lxw_format* header;
  lxw_format* text;                       // "@": what a clerk types stays text
  std::array<lxw_format*, 9> code_fills;  // each code's fill, as on the results sheet
};

// Adds the "Follow-up" sheet after the sheets already in `workbook`: a
// clerk's to-do list of every line of code 1 to 5, grouped by code in code
// order (code, TIN, name, account, next step, its row on the results sheet
// and, joined to a list, the list's line); then, with `join`, each row of
// the list that was not sent and why, and each row sent that no line
// answers. With none of them, one row says so. It prints like the results
// sheet. Returns the library's error code (0 when all went well).
int AddFollowUpSheet(lxw_workbook* workbook, const FollowUpFormats& formats,
                     const FollowUpLines& lines, const ListJoin* join);

// The next step of a list row that was not sent: "Same TIN as line 1:
// answered there, code 0" (the row kept for the TIN and how the results
// answered it), or the reason a pass removed it.
std::string NotSentStep(const ListJoin& join, std::uint32_t row);

}  // namespace kestrin
