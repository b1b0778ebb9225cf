#include "prepare/tin_quality_pass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/text/utf8.h"
#include "prepare/tin_cleaning.h"

namespace kestrin {
namespace {

constexpr std::size_t kTinLength = 9;

bool AllDigits(std::string_view tin) {
  return std::all_of(tin.begin(), tin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// TINs typed to fill the column: 123456789, 987654321 and one digit nine
// times (000000000 to 999999999), as whole strings.
bool IsPlaceholderTin(std::string_view tin) {
  if (tin.size() != kTinLength) return false;
  if (tin == "123456789" || tin == "987654321") return true;
  // The digit test keeps "AAAAAAAAA" out of the placeholders, so it is reported as non-numeric
  // only. Reading tin[0] relies on the length check above.
  return tin[0] >= '0' && tin[0] <= '9' &&
         std::all_of(tin.begin(), tin.end(), [&](char c) { return c == tin[0]; });
}

// Nine digits that are no placeholder: what nearly every row holds, and
// what needs no line of the report. The first eight bytes as one number,
// compared at once.
bool IsGoodTin(std::string_view tin) {
  if (tin.size() != kTinLength) return false;
  bool digits = true;
  for (const char c : tin) digits &= static_cast<unsigned char>(c - '0') <= 9;
  if (!digits) return false;
  const auto eight = [](std::string_view text) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data(), sizeof bytes);
    return bytes;
  };
  const std::uint64_t first = eight(tin);
  const char last = tin[8];
  const bool same =
      first == 0x0101010101010101u * static_cast<unsigned char>(tin[0]) && last == tin[0];
  return !same && !(first == eight("123456789") && last == '9') &&
         !(first == eight("987654321") && last == '1');
}

}  // namespace

std::size_t RunTinQualityPass(Report& report, PayeeRows& rows, RowQueue& removals) {
  std::size_t empty = 0, too_short = 0, too_long = 0, non_numeric = 0, placeholder = 0;

  std::string given;  // a separated TIN as the list holds it, a buffer kept from row to row
  std::array<char, kTinDigits> digits{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (IsGoodTin(rows.tin(i))) continue;
    // A sheet's TIN is cleaned as it is read: this is a text list's.
    const bool separated = DigitsOfSeparatedTin(rows.tin(i), digits);
    if (separated) {
      given = rows.tin(i);
      rows.ShortenTin(i, {digits.data(), digits.size()});  // the type stays the list's
    }
    const std::string_view tin = rows.tin(i);
    const std::string_view name = rows.name(i);
    const std::uint32_t line = rows.line(i);
    // In characters: "12É" is three long, as the clerk counts.
    const std::size_t length = CountUtf8Characters(tin);
    bool queued = false;
    const auto queue = [&] {
      if (!queued) removals.push_back(static_cast<std::uint32_t>(i));
      queued = true;
    };

    if (length == 0) {
      report.Line("  Line ", line, " - TIN Empty. Record deleted. Name is ", name, ".");
      ++empty;
      queue();
    }
    if (length >= 1 && length < kTinLength) {
      report.Line("  Line ", line, " - TIN length is ", length,
                  " (too short). Needs to be 9 digits in length. Name is ", name, ".");
      ++too_short;
      queue();
      // A number cell drops leading zeros: 012345678 becomes 12345678. The
      // digits are never guessed back.
      if (length >= kTinLength - 2 && rows.tin_was_number(i) && AllDigits(tin)) {
        report.Line("  Line ", line,
                    " - The spreadsheet may have dropped leading zeros: format column ",
                    rows.tin_column(), " as Text and type the TIN again.");
      }
    }
    if (length > kTinLength) {
      report.Line("  Line ", line, " - TIN length is ", length,
                  " (too long). Needs to be 9 digits in length. Name is ", name, ".");
      ++too_long;
      queue();
    }
    if (!AllDigits(tin)) {
      report.Line("  Line ", line, " - TIN (", tin,
                  ") contains non-numeric characters. Record deleted.");
      ++non_numeric;
      queue();
    }
    if (IsPlaceholderTin(tin)) {
      report.Line("  Line ", line, " - TIN cant be ", tin, ". Record deleted. Name is ", name, ".");
      ++placeholder;
      queue();
    }
    if (separated && !queued) {
      report.Line("  Line ", line, " - TIN (", given, ") sent as ", tin, ".");
    }
  }

  if (empty == 0) report.Line("  - No empty TINs were found.");
  if (too_short == 0) report.Line("  - No TINs less than 9 digits were found.");
  if (too_long == 0) report.Line("  - No TINs more than 9 digits were found.");
  if (non_numeric == 0) report.Line("  - No TINs with non-numeric characters were found.");
  if (placeholder == 0) report.Line("  - No obviously incorrect TINs were found.");
  return 0;
}

}  // namespace kestrin
