#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Column A's text for a TYPE field compared as a whole: "EIN", "SSN",
// "UNKNOWN", or "" (no cell) for anything but "1", "2" and "3".
std::string_view TypeText(std::string_view type_field);

// 0 to 8 for a result-code field that is exactly one of "0" to "8"; -1 else.
int ResultCodeNumber(std::string_view code_field);

enum class ResultFill { kGreen, kRed, kYellow };

// The fill's colour as 0xRRGGBB, for cells and chart bars alike.
std::uint32_t FillColour(ResultFill fill);

struct ResultCode {
  std::string_view description;
  ResultFill fill;
  // What the clerk does about a line of the code, in a clerk's words.
  std::string_view next_step;
};

// The service's result codes 0 to 8: column D's text, its fill and the
// "NEXT STEP" column's instruction.
extern const std::array<ResultCode, 9> kResultCodes;

// Codes 1 to 5: the lines the "Follow-up" sheet lists.
bool NeedsFollowUp(int result_code);

// Codes 0, 6, 7 and 8: the TIN and name match some IRS record.
bool IsMatch(int result_code);

// How many results lines carried each code.
struct ResultCounts {
  std::size_t lines = 0;
  std::array<std::size_t, 9> lines_by_code{};
  std::size_t lines_without_code = 0;

  void Add(int result_code);
  // Lines whose code is a match (see IsMatch).
  std::size_t matched() const;
};

// The share of lines matched (codes 0, 6, 7 and 8), the match rate every
// summary shows; none without lines.
std::optional<double> MatchRate(const ResultCounts& counts);

// The match rate as a percentage of one decimal ("87.5%"); "" without lines.
std::string MatchRatePercent(const ResultCounts& counts);

}  // namespace kestrin
