#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin {

// The one cutter of "TYPE;TIN;NAME;ACCOUNT" lines, shared by the payee-list
// loader and the results conversion. The account number, the payer's own, is
// optional.

// The four fields as parts of the line, with one scan of it: the type is the
// first `type_length` bytes (one whole character of a multi-byte type, ""
// for an empty line); the TIN the text between the first and second ";" (a
// ";" at position 0 does not count as the first), "" when there is no second
// one; the name the text after the second ";" up to the third or the end of
// the line, and without a second ";" everything after the type (which
// NameWithoutSeparators takes the ";" out of); the account number the text
// after the third ";" up to the fourth or the end, "" without a third. Any
// further fields are not read.
struct LineFieldViews {
  std::string_view type;
  std::string_view tin;
  std::string_view name;
  std::string_view account;
};
LineFieldViews CutLineViews(std::string_view line, std::size_t type_length = 1);

// The name a row takes from a line's name field: the field without the ";"
// it holds when the line has no second one, in `buffer` then, else the field
// itself.
std::string_view NameWithoutSeparators(std::string_view name, std::string& buffer);

}  // namespace kestrin
