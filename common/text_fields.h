#pragma once

#include <array>
#include <cstddef>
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

// The positions of a line's first ";" after its type, up to kMost of them,
// for a caller that looks at the line's shape as well as its fields and
// would otherwise search it for each.
struct LineSeparators {
  static constexpr std::size_t kMost = 5;
  std::array<std::size_t, kMost> at{};
  std::size_t count = 0;
  bool ascii = false;  // the whole line holds no byte from 0x80, told by the same scan
};
LineSeparators FindLineSeparators(std::string_view line, std::size_t type_length = 1);
// The fields of `line` by its separators `found` (FindLineSeparators of the
// same line and type length), as CutLineViews cuts them.
LineFieldViews CutLineViews(std::string_view line, std::size_t type_length,
                            const LineSeparators& found);

}  // namespace kestrin
