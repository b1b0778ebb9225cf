/*
 * Turns the type and code fields of results lines into the texts, fills and match figures shown
 * for them. ResultCodeNumber gives the number the rest works on, with -1 for a field that holds no
 * code; ResultCounts::Add tallies those numbers, and MatchRate and MatchRatePercent are worked out
 * from the tally through IsMatch.
 */
#include "results/result_codes.h"

#include <cstdio>

namespace kestrin {

std::string_view TypeText(std::string_view type_field) {
  if (type_field == "1") return "EIN";
  // Type 2 is an SSN, as the dialog tells the user.
  if (type_field == "2") return "SSN";
  if (type_field == "3") return "UNKNOWN";
  return {};
}

int ResultCodeNumber(std::string_view code_field) {
  // The size is tested first, so an empty field is never indexed; "10" and " 3" give -1 as well.
  if (code_field.size() != 1 || code_field[0] < '0' || code_field[0] > '8') return -1;
  return code_field[0] - '0';
}

// The position in the array is the code, so the entries must stay in code order, and -1 must be
// ruled out before indexing.
const std::array<ResultCode, 9> kResultCodes = {{
    {"0: TIN and Name combination matches IRS records.", ResultFill::kGreen,
     "Matched: nothing to do"},
    {"1: TIN was missing or TIN not 9-digit numeric.", ResultFill::kRed,
     "Check the TIN: missing or not nine digits (a lost leading zero?)"},
    {"2: TIN entered is not currently issued.", ResultFill::kRed,
     "TIN never issued: ask the payee for a corrected W-9"},
    {"3: TIN and Name combination does not match IRS records.", ResultFill::kRed,
     "Name and TIN do not match: check the legal name (not a DBA) and the name order, or ask "
     "for a W-9"},
    {"4: Invalid TIN Matching request (i.e., contains alphas, special characters)",
     ResultFill::kRed, "Invalid request: check the line's characters and send it again"},
    {"5: Duplicate TIN Matching request.", ResultFill::kRed,
     "Duplicate request: use the answer to the first one"},
    {"6: TIN and Name combination matches IRS SSN records.", ResultFill::kYellow,
     "Matched as an SSN: use that type (2)"},
    {"7: TIN and Name combination matches IRS EIN records.", ResultFill::kYellow,
     "Matched as an EIN: use that type (1)"},
    {"8: TIN and Name combination matches IRS SSN and EIN records.", ResultFill::kYellow,
     "Matched as both an SSN and an EIN: nothing to do"},
}};

// Together with NeedsFollowUp this splits codes 0 to 8 with no overlap; -1 belongs to neither.
bool IsMatch(int result_code) { return result_code == 0 || (result_code >= 6 && result_code <= 8); }

bool NeedsFollowUp(int result_code) { return result_code >= 1 && result_code <= 5; }

std::uint32_t FillColour(ResultFill fill) {
  switch (fill) {
    case ResultFill::kGreen:
      return 0x00FF00;
    case ResultFill::kRed:
      return 0xFF0000;
    case ResultFill::kYellow:
      return 0xFFFF00;
  }
  // Reached only by a value that is none of the enumerators; it gives white.
  return 0xFFFFFF;
}

void ResultCounts::Add(int result_code) {
  // Lines without a code count here too, so they lower the match rate.
  ++lines;
  if (result_code >= 0 && result_code < static_cast<int>(lines_by_code.size())) {
    ++lines_by_code[static_cast<std::size_t>(result_code)];
  } else {
    ++lines_without_code;
  }
}

std::size_t ResultCounts::matched() const {
  std::size_t matched = 0;
  for (std::size_t code = 0; code < lines_by_code.size(); ++code) {
    if (IsMatch(static_cast<int>(code))) matched += lines_by_code[code];
  }
  return matched;
}

std::optional<double> MatchRate(const ResultCounts& counts) {
  // Keeps an empty tally from dividing by zero.
  if (counts.lines == 0) return std::nullopt;
  return static_cast<double>(counts.matched()) / static_cast<double>(counts.lines);
}

std::string MatchRatePercent(const ResultCounts& counts) {
  const auto rate = MatchRate(counts);
  if (!rate) return {};
  char percent[32];
  // Rounding can show a full rate when a few lines failed: 9,999 matched of 10,000 gives "100.0%",
  // while 7 of 8 gives "87.5%".
  std::snprintf(percent, sizeof percent, "%.1f%%", 100.0 * *rate);
  return percent;
}

}  // namespace kestrin
