#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Cutters for the service's result lines: "TYPE;TIN;NAME;CODE", or
// "TYPE;TIN;NAME;ACCOUNT;CODE" when the upload carried account numbers. They
// find the first three ";" by chained searches, where a search that finds
// nothing gives -1 and so makes the next search start again at position 0;
// a fourth ";" after the third makes a line one of five fields.

// The last field: the text after the fourth ";", or after the third when
// there is no fourth; the whole line when there is no third one.
std::string GetResultCodeField(std::string_view line);

// The text between the second and the third ";"; "" when there is no third
// one, and everything before it when there is no second one.
std::string GetResultNameField(std::string_view line);

// The account number of a line of five fields: the text between the third
// and the fourth ";"; "" for any other line.
std::string GetResultAccountField(std::string_view line);

// All fields of a result line by one search for its ";", as parts of the
// line: the type (its first byte), the TIN (as CutLineViews cuts it), and the name, account
// number and code as above.
struct ResultFieldViews {
  std::string_view type;
  std::string_view tin;
  std::string_view name;
  std::string_view account;
  std::string_view code;
};
ResultFieldViews CutResultLine(std::string_view line);

}  // namespace kestrin
