#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrin {

// What a column of a payee list holds, as its header cell says.
enum class ColumnRole : std::uint8_t {
  kNone,
  kTin,
  kName,
  kFirstName,
  kMiddleName,
  kLastName,
  kType,  // the TIN type: 1, 2, 3, EIN, SSN, ITIN
  kAccount,
};

// One header the rules know, written as a clerk's export writes it.
struct HeaderWord {
  std::string_view header;  // "Tax ID", "Vendor Number"
  ColumnRole role;
  // For a TIN column headed as one kind of number alone: "2" for an SSN or
  // an ITIN, "1" for an EIN; "" for a TIN of either kind.
  std::string_view tin_type = {};
};

// Every header the rules know (the one table of them).
std::span<const HeaderWord> HeaderWords();

// A header cell in the form headers are compared in: its ASCII letters in
// lower case and its digits, without spaces or punctuation, and whether it
// ended in "number", "no", "num", "nbr" or "#" (which is left out).
// "Tax ID No." is {"taxid", true}; "EIN/SSN" is {"einssn", false}.
struct HeaderKey {
  std::string key;
  bool numbered = false;
  bool operator==(const HeaderKey&) const = default;
};
HeaderKey KeyOfHeader(std::string_view cell);

// What a header cell names, matched as a whole in that form: "Tax ID #" is a
// TIN column, "Vendor Number" an account column though "Vendor" is a name
// column, and a TIN or account header with a number word after it is the
// same header ("Account No." is "Account"). A cell that begins with
// "Account" or "Acct" (IsAccountHeader) is an account column too, but only
// by its beginning (`by_beginning`): "Account Manager" beside "Vendor ID".
struct HeaderMeaning {
  ColumnRole role = ColumnRole::kNone;
  std::string_view tin_type;  // as HeaderWord::tin_type
  bool by_beginning = false;
};
HeaderMeaning MeaningOfHeader(std::string_view cell);

// Whether a header cell names the account number column by its beginning:
// "Account" or "Acct", in any case, once trimmed.
bool IsAccountHeader(std::string_view header);

// The TIN type a type column's cell gives: "1" for 1 or EIN (FEIN), "2" for
// 2 or SSN (ITIN, ATIN), "3" for 3, in any case, once trimmed; "" for
// anything else, an empty cell included.
std::string_view TinTypeOfCell(std::string_view cell);

}  // namespace kestrin
