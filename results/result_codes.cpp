/*
 * Turns the type and code fields of a result line into cell text, numbers and fill colours, and
 * tallies lines by code. ResultCodeNumber yields the number that IsMatch and ResultCounts::Add
 * take, with -1 standing for a field that is no code.
 */
#include "results/result_codes.h"

namespace kestrin {

std::string_view TypeText(std::string_view type_field) {
  if (type_field == "1") return "EIN";
  // Type 2 is an SSN, as the dialog tells the user.
  if (type_field == "2") return "SSN";
  if (type_field == "3") return "UNKNOWN";
  return {};
}

int ResultCodeNumber(std::string_view code_field) {
  // The size is tested first, so an empty field is never indexed and "10" is not read as 1.
  if (code_field.size() != 1 || code_field[0] < '0' || code_field[0] > '8') return -1;
  return code_field[0] - '0';
}

// Indexed by the code itself, so the order of the entries must stay that of the codes.
const std::array<ResultCode, 9> kResultCodes = {{
    {"0: TIN and Name combination matches IRS records.", ResultFill::kGreen},
    {"1: TIN was missing or TIN not 9-digit numeric.", ResultFill::kRed},
    {"2: TIN entered is not currently issued.", ResultFill::kRed},
    {"3: TIN and Name combination does not match IRS records.", ResultFill::kRed},
    {"4: Invalid TIN Matching request (i.e., contains alphas, special characters)",
     ResultFill::kRed},
    {"5: Duplicate TIN Matching request.", ResultFill::kRed},
    {"6: TIN and Name combination matches IRS SSN records.", ResultFill::kYellow},
    {"7: TIN and Name combination matches IRS EIN records.", ResultFill::kYellow},
    {"8: TIN and Name combination matches IRS SSN and EIN records.", ResultFill::kYellow},
}};

bool IsMatch(int result_code) { return result_code == 0 || (result_code >= 6 && result_code <= 8); }

std::uint32_t FillColour(ResultFill fill) {
  switch (fill) {
    case ResultFill::kGreen:
      return 0x00FF00;
    case ResultFill::kRed:
      return 0xFF0000;
    case ResultFill::kYellow:
      return 0xFFFF00;
  }
  // Reached only by a value outside the enum; gives white.
  return 0xFFFFFF;
}

void ResultCounts::Add(int result_code) {
  ++lines;
  // The range check keeps -1 from becoming a huge index. Each line lands in exactly one counter,
  // so lines equals the sum of lines_by_code plus lines_without_code.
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

}  // namespace kestrin
