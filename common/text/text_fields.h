#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Cutters for "TYPE;TIN;NAME;ACCOUNT" lines, shared by the payee-list loader
// and the results conversion. The account number, the payer's own, is
// optional.

// The line's first character; "" for an empty line.
std::string GetTypeField(std::string_view line);

// The text between the first and second ";" (a ";" at position 0 does not
// count as the first); "" when there is no second one.
std::string GetTinField(std::string_view line);

// The text after the second ";" up to the third (or the end of the line).
// Without a second ";", the text after the first character with every ";"
// removed.
std::string GetNameField(std::string_view line);

// The text after the third ";" up to the fourth (or the end of the line);
// "" when there is no third one. Any further fields are not read.
std::string GetAccountField(std::string_view line);

struct LineFields {
  std::string type;
  std::string tin;
  std::string name;
  std::string account;
};

// All four fields with one scan of the line.
LineFields CutLine(std::string_view line);

// The four fields as parts of the line, for callers that copy them anyway;
// a `name` cut from a line without a second ";" still holds the first one
// (drop it when copying). The type is the first `type_length` bytes (one
// whole character of a multi-byte type).
struct LineFieldViews {
  std::string_view type;
  std::string_view tin;
  std::string_view name;
  std::string_view account;
};
LineFieldViews CutLineViews(std::string_view line, std::size_t type_length = 1);

}  // namespace kestrin
